#pragma once
// "Listado de Albaranes": prints delivery notes through the print engine. A run selects the
// notes by an explicit print list or by number, customer and date ranges, decides per note
// whether it prints valued, and fills the engine's header table (one row per note) and line
// table (article rows, order-reference rows, blank separators, route components). Other
// windows and the e-mail of delivery notes set the unit-level presets before they create the
// window; with "PDF:" and a path as forced output the run writes that PDF and nothing else.

#include "core/dialogs/TfListadoSeleccion.h"
#include "sales/deliverynotes/RangoAlbaranes.h"

#include <QDate>
#include <QVariantMap>

#include <memory>

class TCheckBox;
class TComboBox;
class TEdit;
class TMemo;
class TMDAlmacen;
class TMDFacturacion;
class TSqlConnection;

class TfFACTLALB : public TfListadoSeleccion, public TRangoAlbaranes
{
    Q_OBJECT
public:
    explicit TfFACTLALB(QWidget* parent = nullptr, TMDFacturacion* Facturacion = nullptr,
                        TMDAlmacen* Almacen = nullptr);
    ~TfFACTLALB() override;

    static QString Titulo() { return QStringLiteral("Listado de Albaranes"); }
    static const QString kPorCliente;

    // ---- What a caller sets before it creates the window (cleared when it closes) ----
    static int ListadoAlbaranDesde, ListadoAlbaranHasta;
    static int ListadoClienteDesde, ListadoClienteHasta;
    static QDate ListadoFechaDesde, ListadoFechaHasta;
    static QString ListadoCodigoImpreso, ListadoTipoDocumento;
    // Forced output of the run ("PDF:" and a file); cleared once the window is created, so a
    // caller sets it after creating the window.
    static QString ListadoImpresora;
    static bool ListadoAduana;
    // Print at once without preview and close.
    static bool ListadoDirecto;
    // A caller's one note: its number, customer and date as both bounds.
    static void PedirAlbaran(int Numero, int Cliente, const QDate& Fecha);
    // Back to the values of no caller (as closing the window leaves them).
    static void ReiniciarPresets();
    // One note printed to a PDF file without showing the window (the e-mail's listing).
    static bool ImprimirAlbaranPDF(qint32 Albaran, qint32 Cliente, const QString& CodigoImpreso,
                                   const QString& TipoDocumento, const QString& Opciones, const QString& RutaPDF,
                                   QString& Error);

    TComboBox* NumeroCopias = nullptr;
    TCheckBox* ListarAlbaranesValorados = nullptr;
    TCheckBox* ListarAlbaranesValoradosDependiendoCliente = nullptr;
    TCheckBox* AgruparArticulosConDistintoLote = nullptr;
    TCheckBox *ListarAlbaranesFacturados = nullptr, *ListarAlbaranesNoFacturados = nullptr;
    TMemo* MemoAlbaranes = nullptr;

    // The notes written to the engine's header table by the last run.
    const QList<int>& AlbaranesListados() const { return m_listados; }
    // The engine's tables kept after the run (for checks) and their names.
    bool ConservarTemporales = false;
    QString TablaCabecera() const { return m_cabecera; }
    QString TablaLineas() const { return m_lineas; }
    // What the print engine answered in the last run (TResultadoImpresion as int; -1: no run).
    int ResultadoImpresion = -1;

    Q_INVOKABLE void ListarAlbaranesValoradosClick(QObject* Sender = nullptr);
    // Adds a delivery-note number to the print list as its last line.
    void AnadirAListaImpresion(int NumeroAlbaran);
    // Double click on the print list: the note chosen in the record search joins the list.
    Q_INVOKABLE void MemoAlbaranesDblClick(QObject* Sender = nullptr);

    // The address block: the lines joined with CR LF, the separator character as CR LF, then
    // each pair of consecutive line breaks made one in a single pass.
    static QString Membrete(const QStringList& Lineas, const QString& SeparadorCRLF);
    // "21%" for 21, empty for 0.
    static QString TextoPorcentaje(double Porcentaje);
    // Adds a lot's quantity to a merged lot text ("L1: 5\r\nL2: 3\r\n").
    static QString SumarLote(const QString& Lotes, const QString& Lote, double Cantidad);
    // The declarations of the engine's two tables.
    static QString DeclaracionCabecera();
    static QString DeclaracionLineas();

protected:
    bool DatosCorrectos() override;
    void Listar() override;
    void AlCerrar() override { ReiniciarPresets(); }

private:
    // The formats of the type a caller asked for (else those of delivery notes), the one it
    // named chosen.
    void CargarFormatosAlbaran();
    QString CondicionSeleccion(QVariantList& Valores);
    void CargarCabeceras(TSqlConnection& General);
    bool CargarAlbaran(const QVariantMap& a, TSqlConnection& General);
    void DatosCliente(const QVariantMap& a, QVariantMap& c, QString& valorado, QString& lineasAlternativas,
                      bool& detallarRuta);
    void DatosCentral(int Cliente, QVariantMap& c, bool& formatoAduana);
    void Totales(const QVariantMap& a, QVariantMap& c);
    QString UrlDuZU(int NumeroAlbaran);
    QList<QVariantMap> CargarLineas(const QVariantMap& a, bool valorado, const QString& lineasAlternativas,
                                    bool detallarRuta, QStringList& mercancias, int& primerRegistro,
                                    double& impuestoEco);
    QString Descripcion(const QVariantMap& l) const;
    QString TextoLineaAlternativa(const QVariantMap& a, const QVariantMap& l, const QString& cfg) const;
    QList<QPair<QString, double>> Componentes(const QVariantMap& l);
    void Rellenar();

    TMDFacturacion* m_facturacion = nullptr;
    TMDAlmacen* m_almacen = nullptr;
    std::unique_ptr<TMDFacturacion> m_facturacionPropia;
    QString m_cabecera, m_lineas;
    QStringList m_columnasCabecera, m_columnasLineas;
    QList<int> m_listados;
    QString m_impresoraRun;
};
