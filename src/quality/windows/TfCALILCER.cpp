#include "quality/windows/TfCALILCER.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/ImpresionListado.h"
#include "quality/TMDCalidad.h"
#include "quality/windows/ListadosCalidad.h"
#include "stock/TablasListado.h"

#include <QFormLayout>
#include <QRegularExpression>

#include <algorithm>
#include <tuple>

namespace
{
// Listar uses this array both to declare the header table and to list its columns, so a column
// added here reaches both. The two index fields come first, matching the 2 passed with the array.
const TColumnaTablaListado kCertificados[] = {
    {"NumeroDocumento", "ftString", 20},     {"CampoClasificacion", "ftString", 20}, {"Fecha", "ftDateTime", 0},
    {"NumeroInforme", "ftString", 100},      {"NivelModificacion", "ftString", 6},   {"Cantidad", "ftFloat", 0},
    {"CantidadDefectuosas", "ftFloat", 0},   {"CodigoOperario", "ftSmallint", 0},    {"GradoAvance", "ftString", 1},
    {"CodigoGama", "ftString", 20},          {"PiezasContables", "ftString", 2},     {"CantidadRecuperable", "ftFloat", 0},
    {"CantidadRetenida", "ftFloat", 0},      {"Importe", "ftFloat", 0},              {"Tiempo", "ftFloat", 0},
    {"CodigoDemerito", "ftSmallint", 0},     {"PuntosDemerito", "ftSmallint", 0},    {"Observaciones", "ftMemo", 1},
    {"RealizadoPor", "ftInteger", 0},        {"NombreRealizadoPor", "ftString", 40}, {"FechaRealizacion", "ftString", 10},
    {"AprobadoPor", "ftInteger", 0},         {"NombreAprobadoPor", "ftString", 40},  {"FechaAprobacion", "ftString", 10},
    {"CodigoCuenta", "ftInteger", 0},        {"CodigoArticulo", "ftString", 30},     {"NumeroLote", "ftString", 20},
    {"Version", "ftString", 20},             {"NumerosDocumentoOrigen", "ftString", 100}, {"CodigoMaterial", "ftMemo", 10},
    {"DescripcionMaterial", "ftMemo", 10},   {"NumeroAlbaran", "ftInteger", 0},      {"LineaAlbaran", "ftSmallint", 0},
    {"CantidadAlbaran", "ftFloat", 0}};
// The four fields of kIndiceCertificado come first and in the same order, matching the 4 passed in
// Listar. NumeroDocumento and CampoClasificacion repeat the header's key, which ties a line to its
// certificate.
const TColumnaTablaListado kLineasCertificado[] = {
    {"NumeroDocumento", "ftString", 20}, {"CampoClasificacion", "ftString", 20}, {"Linea", "ftSmallint", 0},
    {"LineaMemo", "ftSmallint", 0},      {"Descripcion", "ftMemo", 10},          {"ValorMinimo", "ftString", 20},
    {"ValorMaximo", "ftString", 20},     {"ValorMedio", "ftString", 20},         {"Estado", "ftString", 15},
    {"Especificacion", "ftString", 25},  {"NCA", "ftString", 25},                {"Frecuencia", "ftString", 25},
    {"MetodoAnalisis", "ftString", 25},  {"Condiciones", "ftString", 25},        {"LineaInforme", "ftSmallint", 0},
    {"LineaGamaControl", "ftSmallint", 0}, {"CodigoGama", "ftString", 20}};
const char* const kIndiceCertificado = "NumeroDocumento;CampoClasificacion;Linea;LineaMemo";

// A preset under either of its names.
QVariant Preset(const QObject* Ventana, const char* Nombre, const char* Inicial)
{
    // An unset property gives an invalid QVariant, and only then is the second name tried. A
    // property set to an empty string is valid, so it still wins over the "Inicial" one.
    const QVariant v = Ventana->property(Nombre);
    return v.isValid() ? v : Ventana->property(Inicial);
}
} // namespace

TfCALILCER::TfCALILCER(QWidget* parent)
    : TfListadoSeleccion(parent, QStringLiteral("fCALILCER"), Titulo())
{
    CrearFormatoImpreso();
    // The tuples hold the addresses of the member pointers, so one body creates both memos and
    // stores each in its own member.
    for (auto [memo, nombre, titulo] : {std::tuple{&NumerosLote, "NumerosLote", "Números de Lote:"},
                                        std::tuple{&NumerosDocumento, "NumerosDocumento", "Números de Documento:"}}) {
        *memo = new TMemo(this);
        (*memo)->setObjectName(QString::fromLatin1(nombre));
        (*memo)->SetText(QStringLiteral("Todos"));
        Campos()->addRow(QString::fromUtf8(titulo), *memo);
    }
    Opcion(AgruparInformesPorDocumento, "AgruparInformesPorDocumento", QStringLiteral("Agrupar Informes por Documento"),
           true);
    const TMDCalidad* calidad = MDCalidad();
    CargarFormatos(calidad ? &calidad->Conexion() : nullptr, QStringLiteral("Certificado Calidad"));
    Completar(true);
}

// The documents sorted without repeats, the lots as given; the delivery-note lines stay for
// every run.
void TfCALILCER::showEvent(QShowEvent* event)
{
    // A window can be shown more than once; without the flag a later showing would overwrite what
    // the user has typed since.
    if (!m_presetsLeidos) {
        m_presetsLeidos = true;
        const QString documentos = Preset(this, "ReferenciasTrazabilidad", "NumerosDocumentoInicial").toString();
        if (!documentos.isEmpty()) {
            // Both Windows and Unix line ends are accepted. The order is that of text, not of
            // numbers: "9", "10", "9" becomes "10", "9".
            QStringList lineas = documentos.split(QRegularExpression(QStringLiteral("\r?\n")));
            lineas.removeDuplicates();
            std::sort(lineas.begin(), lineas.end());
            NumerosDocumento->SetLines(lineas);
            NumerosLote->SetText(Preset(this, "NumerosLote", "NumerosLoteInicial").toString().replace(
                QStringLiteral("\r\n"), QStringLiteral("\n")));
        }
    }
    TfListadoSeleccion::showEvent(event);
}

TSeleccionCertificados TfCALILCER::Seleccion() const
{
    TSeleccionCertificados s;
    s.Documentos = NumerosDocumento->Lines();
    s.Lotes = NumerosLote->Lines();
    s.AgruparPorDocumento = AgruparInformesPorDocumento->isChecked();
    // Read from the property because no control shows it. It is not cleared, so a second run from
    // the same window uses the same delivery-note lines unless the caller changes them.
    s.LineasAlbaran = Preset(this, "LineasDocumento", "NumerosDocumentoOrigenInicial").toString();
    return s;
}

void TfCALILCER::Listar()
{
    // Taken once before the run, so the callback works on fixed values instead of reading the
    // controls while rows are being produced.
    const TSeleccionCertificados seleccion = Seleccion();
    ListadosCalidad::Listar(
        Name(), {VisualizacionPrevia->isChecked(), FormatoElegido(), ImpresoraIncondicional, ConservarTemporales},
        {DeclaracionTablaListado("Tabla Temporal", kCertificados, 2, "NumeroDocumento;CampoClasificacion"),
         ColumnasListaTabla(kCertificados)},
        {DeclaracionTablaListado("Tabla Temporal 1", kLineasCertificado, 4, kIndiceCertificado),
         ColumnasListaTabla(kLineasCertificado)},
        QString::fromLatin1(kIndiceCertificado), QStringLiteral("NumeroDocumento;CampoClasificacion"),
        [&](TSqlConnection& Empresa, const std::function<bool()>& Seguir) {
            const TFilasCertificados f = ListadoCertificados::Filas(Empresa, seleccion, Seguir);
            return ListadosCalidad::TFilas{f.Cabeceras, f.Lineas};
        },
        m_cabecera, m_lineas);
}
