#pragma once
// "Listado de Etiquetas de Registros de Entrada": labels of received goods, one per receipt
// line taken by the typed ranges or by the user's label list, as many copies as asked, with the
// DataMatrix symbols of the article's code and of its alternative code, printed through a
// format of the document type "Etiqueta Recepcion". The receipt window presets its receipt.

#include "core/dialogs/TfListadoSeleccion.h"

#include <QStringList>

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;

class TfCCOMLETI : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfCCOMLETI(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Listado de Etiquetas de Registros de Entrada"); }
    // The receipt, line and article ranges an opener sets before creating the window (applied
    // when a receipt is given, then cleared).
    static QStringList RangoEtiquetasRecepcion;
    // Opens the window on one receipt when the user has the right to it: all its lines, or,
    // without a label list and when the user says so, only the current line and its article.
    static void AbrirParaRegistro(int NumeroRegistro, int Linea = 0, const QString& Articulo = {});

    TEdit *DesdeRegistro = nullptr, *HastaRegistro = nullptr, *DesdeLinea = nullptr, *HastaLinea = nullptr;
    TEdit *DesdeArticulo = nullptr, *HastaArticulo = nullptr;
    TComboBox* NumeroCopias = nullptr;
    TComboBox* NumeroTarifa = nullptr;
    TButton* pbSeleccionar_PorRangos = nullptr;
    TCheckBox* ClasificadoPorArticulo = nullptr;

    // The engine's table kept after the run (for checks).
    bool ConservarTemporal = false;
    QString TablaTemporal() const { return m_tabla; }
    int EtiquetasListadas() const { return m_etiquetas; }
    // The user's label list, one "|" entry a line.
    const QStringList& ListaEtiquetas() const { return m_lista; }

    Q_INVOKABLE void pbSeleccionar_PorRangosClick(QObject* Sender = nullptr);

protected:
    bool DatosCorrectos() override;
    void Listar() override;

private:
    void LeerLista(const QString& Texto);
    void keyPressEvent(QKeyEvent* e) override;

    QStringList m_lista;
    QString m_tabla;
    int m_etiquetas = 0;
    bool m_cancelar = false;
};
