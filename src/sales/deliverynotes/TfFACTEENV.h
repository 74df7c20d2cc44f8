#pragma once
// "Etiquetas de Envío": the package counts of one delivery note and of each of its lines, written
// to the note as soon as they change, and the way to the shipping-label listing of that note.
// The delivery-note window presets the note before it creates the window.

#include "platform/ui/Form.h"

class QTableWidget;
class TButton;
class TEdit;
class TLabel;
class TXOQDatabase;

class TfFACTEENV : public TForm
{
    Q_OBJECT
public:
    explicit TfFACTEENV(QWidget* parent = nullptr, TXOQDatabase* Database = nullptr);
    ~TfFACTEENV() override;

    static QString Titulo() { return QStringLiteral("Etiquetas de Envío"); }
    // The note to show; read and reset when the window is created.
    static int EtiquetasEnvioAlbaran;

    TEdit* EditNumeroAlbaran = nullptr;
    TButton* pbAplicar = nullptr;
    TEdit *Fecha = nullptr, *CodigoCliente = nullptr, *Nombre = nullptr, *SuPedido = nullptr;
    TEdit *TipoEmbalaje = nullptr, *PesoNeto = nullptr, *PesoBruto = nullptr;
    TEdit* NumeroBultos = nullptr; // the note's packages, editable
    // Lines: Lin, AS, Artículo, Descripción, Cantidad, Nº Bultos (only the last editable).
    QTableWidget* LAlbaran = nullptr;
    TLabel *EditTotalCantidad = nullptr, *EditTotalBultos = nullptr;
    TButton *pbImprimir_Etiquetas = nullptr, *pbSalir = nullptr;

    // The note shown (0: none).
    int Albaran() const { return m_albaran; }

    Q_INVOKABLE void pbAplicarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    // Opens the label listing of the shown note (after the user's right to it); the window
    // opened, nullptr when refused.
    Q_INVOKABLE TForm* pbImprimir_EtiquetasClick(QObject* Sender = nullptr);
    // A line's packages posted: the line and the note's total, together.
    bool GrabarBultosLinea(int Fila, double Bultos);
    // The header's packages left: the note's count alone.
    Q_INVOKABLE void EditNumeroBultosExit(QObject* Sender = nullptr);
    // The user's right to the label listing (the data module's unless replaced).
    std::function<bool(const QString& Titulo)> AccesoPrograma;

private:
    void CargarAlbaran();
    void TotalizarLineas();

    TXOQDatabase* m_db = nullptr;
    int m_albaran = 0;
    bool m_cargando = false;
};
