#pragma once
// "Envío de Documentos EDI a Varo Zud Ididuzuv": a customer's INVOIC and AVIEXP/DESADV files,
// as the EDI exports left them, sent as they stand to the customer's Zove Net mailbox (its
// "BuzonZNE" instruction, else its tax id). Each file's result is shown; the process is only
// said to be finished when every file left.

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;
class TMDOdette;
class TStatusBar;

class TfODETEDGN : public TForm
{
    Q_OBJECT
public:
    explicit TfODETEDGN(QWidget* parent = nullptr, TMDOdette* Odette = nullptr);
    ~TfODETEDGN() override;

    static QString Titulo() { return QStringLiteral("Envío de Documentos EDI a Varo Zud Ididuzuv"); }

    QLineEdit* EditCodigoCliente = nullptr;
    QLineEdit* EditNombreCliente = nullptr;
    QLineEdit* EditCIFCliente = nullptr;
    QLineEdit* EditNombreFicheroFactura = nullptr;
    QPushButton* pbExaminar_FicheroINVOIC = nullptr;
    QLineEdit* EditNombreFicheroAlbaran = nullptr;
    QPushButton* pbExaminar_FicheroAVIEXP = nullptr;
    QPushButton* pbEnviar = nullptr;
    QPushButton* pbSalir = nullptr;
    TStatusBar* StatusBar1 = nullptr;

    QString TextoEstado() const;
    // What the last send showed at its end ("" before any).
    QString UltimoResumen() const { return m_resumen; }

    Q_INVOKABLE void EditCodigoClienteChange();
    Q_INVOKABLE void pbExaminar_FicheroINVOICClick();
    Q_INVOKABLE void pbExaminar_FicheroAVIEXPClick();
    // The checks before a send, each with its message (both may show).
    bool ValidarDatosEnvio();
    Q_INVOKABLE void pbEnviarClick();

private:
    TMDOdette& Odette();
    void CrearControles();
    void BuscarCliente();
    // The customer's mailbox: its "BuzonZNE" instruction, else its tax id.
    QString Buzon();
    // The open dialog of a file edit; the chosen file goes into the edit.
    void ElegirArchivo(QLineEdit* Edit, const QString& Titulo, const QString& Carpeta, bool ConNombre);
    void MostrarEstado(const QString& Texto);

    TMDOdette* m_odette = nullptr;
    TMDOdette* m_propio = nullptr;
    QString m_resumen;
};
