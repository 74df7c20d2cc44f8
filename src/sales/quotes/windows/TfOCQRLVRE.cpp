/*
 * Prints the visits due between two dates as a five-column portrait listing with a count at the
 * foot. The constructor fixes title, orientation and margins; Preparar then reads the visits,
 * copies them into an in-memory table and builds the bands; Ejecutar hands that table to the
 * frame. Preparar must have answered true before Ejecutar is called, since FDatos is empty until
 * then.
 */
#include "sales/quotes/windows/TfOCQRLVRE.h"

#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DatosConsulta.h"
#include "sales/orders/windows/LecturaListado.h"

namespace
{
const QString kFechaVisitasARealizar = QStringLiteral("dd/MM/yyyy");

// The columns (mm from the left margin): field, title, position and width.
struct TColumnaVisitasARealizar
{
    const char* Campo;
    const char* Titulo;
    double X, Ancho;
};
// Each column after the first starts 1 mm after the previous one ends (17 + 50 = 67, the next at
// 68). The last ends at 167 + 33 = 200 mm, which with the two 5 mm margins makes 210 mm, the width
// of portrait A4. Campo must match a field name defined in Preparar.
const TColumnaVisitasARealizar kColumnasVisitasARealizar[] = {
    {"Codigo", "Cliente", 0, 16},     {"Nombre", "Nombre", 17, 50},         {"Direccion", "Dirección", 68, 70},
    {"Telefono", "Teléfono", 139, 27}, {"FechaProximaVisita", "Día Visita", 167, 33},
};
} // namespace

TfOCQRLVRE::TfOCQRLVRE(const ParametrosVisitasARealizar& Parametros, const TOpcionesListadoBandas& Salida)
    : FParametros(Parametros)
    , FMarco([&] {
        TOpcionesListadoBandas o = Salida;
        o.Titulo = Titulo(Parametros);
        o.Apaisado = false;
        return o;
    }())
{
    TInforme& r = FMarco.Informe();
    r.MargenIzquierdo = r.MargenDerecho = 5;
}

// Defined here, where TDatosConsulta is complete: the header only forward-declares it, and the
// unique_ptr needs the full type to delete it.
TfOCQRLVRE::~TfOCQRLVRE() = default;

QString TfOCQRLVRE::Titulo(const ParametrosVisitasARealizar& P)
{
    return QStringLiteral("Listado de Visitas a Realizar (") + P.DesdeFecha.toString(kFechaVisitasARealizar) +
           QStringLiteral(" - ") + P.HastaFecha.toString(kFechaVisitasARealizar) + QLatin1Char(')');
}

bool TfOCQRLVRE::Preparar(TSqlConnection& Conexion, TModuloDatos* Modulo, const QDate& Hoy)
{
    if (!LeerFilasListado(Modulo, QStringLiteral("Procesamiento de Clientes"), QStringLiteral("Importando..."),
                          [&](QString& Error) {
                              FVisitas = VisitasARealizar(Conexion, FParametros, Modulo, Hoy, Error);
                              return FVisitas.size();
                          }))
        return false;
    const QVector<TFieldDef> columnas{{QStringLiteral("Codigo"), ftInteger, 0},
                                      {QStringLiteral("Nombre"), ftString, 40},
                                      {QStringLiteral("Direccion"), ftString, 200},
                                      {QStringLiteral("Telefono"), ftString, 30},
                                      {QStringLiteral("FechaProximaVisita"), ftString, 10}};
    QVector<TRecordValues> filas;
    filas.reserve(FVisitas.size());
    // The values follow the order of columnas. The date goes in as ready text, ten characters in
    // this format, and an invalid date becomes an empty text.
    for (const TVisitaARealizar& v : FVisitas)
        filas.append({v.Codigo, v.Nombre, v.Direccion, v.Telefono, v.FechaProximaVisita.toString(kFechaVisitasARealizar)});
    FDatos = std::make_unique<TDatosConsulta>();
    FDatos->Cargar(columnas, filas);
    ConstruirBandas();
    return true;
}

int TfOCQRLVRE::Ejecutar() { return FMarco.Ejecutar(FDatos.get()); }

void TfOCQRLVRE::ConstruirBandas()
{
    TInforme& r = FMarco.Informe();
    for (const TColumnaVisitasARealizar& k : kColumnasVisitasARealizar)
        FMarco.TituloColumna(k.X, k.Ancho, QString::fromUtf8(k.Titulo));
    TBandaInforme& detalle = r.AgregarBanda(TTipoBanda::Detalle, 5);
    detalle.Nombre = QStringLiteral("Detalle");
    for (const TColumnaVisitasARealizar& k : kColumnasVisitasARealizar)
        FMarco.Campo(detalle, k.X, k.Ancho, QLatin1String(k.Campo));
    // The total counts the rows printed.
    TBandaInforme& resumen = r.AgregarBanda(TTipoBanda::Resumen, 8);
    resumen.Nombre = QStringLiteral("Resumen");
    FMarco.Etiqueta(resumen, 0, 60, QStringLiteral("Número Total de Visitas:"));
    // The frame's sum is switched to a count, so codes 10, 20 and 30 give 3 and not 60.
    FMarco.Suma(resumen, 61, 30, QStringLiteral("Codigo"), TModuloDatos::PlantillasNumericas[1]).Funcion =
        TFuncionTotal::Cuenta;
}
