#pragma once
// "Listado de Rutas Auxiliares de Documentos": the auxiliary route sheets of quote lines in the
// document, article and route ranges, printed through a "Hoja Ruta Auxiliar" format. A format
// with a section [LINEAS2] to [LINEAS5] is a configurable listing (its "Detallar:" options shown
// instead of the print options), printed by the configurable report TfPRQRLDR2.
//
// The quote window opens it with the properties NumeroOferta and LineaOferta (0: every line),
// which choose the quote's documents by number, and the article and route ranges; the quote's
// routing panel with the six range properties DesdeNumeroDocumento ... HastaCodigoRuta.

#include "core/dialogs/TfListadoSeleccion.h"

#include <optional>

class QGroupBox;
class TCheckBox;
class TEdit;
struct TSeleccionHojasRutaAuxiliar;

class TfPRODLDRA : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfPRODLDRA(QWidget* parent = nullptr);
    ~TfPRODLDRA() override;

    static QString Titulo() { return QStringLiteral("Listado de Rutas Auxiliares de Documentos"); }

    // Filled by a caller before it creates the window; the creation consumes them.
    static QString DesdeDocumentoInicial, HastaDocumentoInicial, DesdeArticuloInicial, HastaArticuloInicial,
        DesdeRutaInicial, HastaRutaInicial;

    TEdit* DesdeDocumento = nullptr;
    TEdit* HastaDocumento = nullptr;
    TEdit* DesdeArticulo = nullptr;
    TEdit* HastaArticulo = nullptr;
    TEdit* DesdeRuta = nullptr;
    TEdit* HastaRuta = nullptr;
    QGroupBox* PanelListado1 = nullptr;
    TCheckBox* ListadoValorado = nullptr;
    TCheckBox* ListarDescripcionProceso = nullptr;
    QGroupBox* PanelListado2 = nullptr;
    TCheckBox* DetalleOperacionesInternas = nullptr;
    TCheckBox* DetalleOperacionesExternas = nullptr;
    TCheckBox* DetalleComponentes = nullptr;
    TCheckBox* DetalleMargenes = nullptr;
    TCheckBox* TotalesFinales = nullptr;
    bool EsListadoConfigurable = false;

    bool ConservarTemporales = false;
    QString TablaCabecera, TablaLineas;
    int ResultadoImpresion = -1;

    Q_INVOKABLE void Listado();
    // The configurable report of the format chosen, on the "Detallar:" options.
    void ListadoConfigurable();
    // Follows the format chosen: the configurable listing's options or the print options.
    void DSImpresoDataChange();

    TSeleccionHojasRutaAuxiliar Seleccion() const;

protected:
    void Listar() override { Listado(); }
    bool event(QEvent* e) override;

private:
    // The quote the caller chose by number (its documents then compared as numbers) until a
    // document bound is typed.
    std::optional<qint64> m_oferta;
    int m_lineaOferta = 0;
};
