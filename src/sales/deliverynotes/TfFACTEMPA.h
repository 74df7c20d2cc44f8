#pragma once
// "Introducción de Lista de Empaque": the header of one delivery note above and the rows of its
// packing list in a grid. Leaving a cell proposes the values of its column (quantity still to
// pack, weights, labels, the container or package of the first stored row); Insert opens a
// row in the middle of the list; the delete command removes a range of delivery-note lines.
// From here the list is generated, its weights recalculated, printed and labelled, and the
// EDI despatch windows are reached. The rules themselves live in TListaEmpaque and
// TEtiquetasOdette.

#include "core/dialogs/masters/VentanaMaestroRejilla.h"
#include "sales/deliverynotes/TfFACTLETQOdette.h"

#include <QHash>
#include <QVariantMap>
#include <functional>
#include <memory>

class QLabel;
class QSpinBox;
class TListaEmpaque;
class TMDAlmacen;
class TMDFacturacion;

class TfFACTEMPA : public TfMaestroRejilla
{
    Q_OBJECT
public:
    explicit TfFACTEMPA(QWidget* parent = nullptr);
    ~TfFACTEMPA() override;

    // The delivery note a caller wants shown; read (and set back to 0) when the window is
    // created. Callers that open windows by class name set the property "NumeroAlbaran"
    // afterwards instead.
    static int NumeroAlbaranEmpaque;

    // ---- components ----
    QSpinBox* EditRango = nullptr;
    QLabel *EditFecha = nullptr, *EditSuPedido = nullptr, *EditCodigoCliente = nullptr, *EditNombre = nullptr;
    QLabel *EditTipoEmbalaje = nullptr, *EditPesoNeto = nullptr, *EditPesoBruto = nullptr;
    QLabel *EditNumeroBultos = nullptr, *EditVolumen = nullptr;
    QPushButton *pbTotales = nullptr, *pbAplicar = nullptr, *pbImprimir = nullptr;
    QPushButton *pbImprimir3_EtiquetasContenedor = nullptr, *pbImprimir4_EtiquetasEnvase = nullptr,
                *pbImprimir5_EtiquetasArticulo = nullptr;
    QPushButton *pbExportar_EDI = nullptr, *pbImprimir2_AlbaranEDI = nullptr,
                *pbImprimir6_AvisoTransportista = nullptr, *pb_FTP = nullptr;

    // ---- state ----
    bool EsInsercionLinea = false;
    int MarcaInsercion = 0;  // Linea of the row the new one goes before (after the gap)
    int ContadorLineas = 1;  // the Linea the next new row receives

    // Opens another window by class name with its presets (by class name unless a test sets
    // it; a class the program lacks is skipped).
    std::function<void(const QString& Clase, const QVariantMap& Presets)> AbrirVentana;

    // The delivery note shown.
    int NumeroAlbaran() const { return m_numero; }
    // Shows a delivery note: false (after the warning) when it does not exist; the list then
    // keeps the previous one.
    bool MostrarAlbaran(int Numero);
    // Insert in the grid: opens a gap before the current row and starts the new row there.
    bool InsertarLineaEnMedio();
    // Recalculates weights and labels of the list and the header's packing totals.
    void RecalcularPesos();
    // "article - description" of a row's delivery-note line, as the grid shows it.
    QString Contenido(int LineaAlbaran);

    // ---- commands ----
    Q_INVOKABLE void pbTotalesClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAplicarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimir3_EtiquetasContenedorClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimir4_EtiquetasEnvaseClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimir5_EtiquetasArticuloClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbExportar_EDIClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimir2_AlbaranEDIClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimir6_AvisoTransportistaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pb_FTPClick(QObject* Sender = nullptr);
    // The delete command removes the rows of a range of delivery-note lines.
    Q_INVOKABLE void Eliminar1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void Buscar1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void pbRefrescarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void DocumentacionElectronica1Click(QObject* Sender = nullptr);
    // Labels of one level: Odette labels when the customer asks for them, else the
    // shipping-label listing.
    void Etiquetas(TNivelEtiqueta Nivel);
    // The window that prints a level's labels of the shown note: the Odette label listing for a
    // customer who takes Odette labels at that level, the shipping-label listing otherwise.
    QString ListadoEtiquetas(TNivelEtiqueta Nivel);

protected:
    // A label button is usable only while the program has the listing that prints its labels.
    void HabilitarEtiquetas();
    QVariantMap ValoresNuevaFila() const override;
    bool ComprobarFila() override;
    bool ComprobarColumna(const QString& Campo) override;
    bool ContinuarTrasGrabar() const override { return !m_insercionTerminada; }
    bool SiguienteTrasGrabar() const override { return !EsInsercionLinea; }
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;
    bool event(QEvent* Evento) override;

private:
    void CrearCabecera();
    void CrearBotones();
    void CrearCampos();
    void Restringir();
    void MostrarCabecera();
    void AntesDeInsertar(TDataSet* DataSet);
    void DespuesDeGrabarFila(TDataSet* DataSet);
    void DobleClickRejilla();
    void Abrir(const QString& Clase, const QVariantMap& Presets);
    bool Permitido(const QString& Programa) const;

    std::unique_ptr<TMDFacturacion> m_facturacionPropia;
    std::unique_ptr<TMDAlmacen> m_almacenPropio;
    TMDFacturacion* m_facturacion = nullptr;
    TMDAlmacen* m_almacen = nullptr;
    std::unique_ptr<TListaEmpaque> m_lista;
    class TXOQTable* TablaEnvase = nullptr;
    QVariantMap m_albaran;
    int m_numero = 0;
    bool m_insercionTerminada = false;
    bool m_cambiando = false;
    mutable QHash<int, QString> m_contenidos;
};
