/*
 * Prepares and prints the listing of customer quotes under one of five classifications, with
 * optional breakdowns by status and by refusal reason. Preparar has to succeed before Ejecutar: it
 * reads the lines, derives the breakdowns from them, flattens both into FDatos and builds the
 * bands. Lines and breakdown rows share one record shape, and the Seccion field tells them apart.
 * While printing, headers look at the current record of FDatos, whereas footers look at
 * FSeccionImpresa, set by the last detail printed.
 */
#include "sales/quotes/windows/TfOCQRLOFE.h"

#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/dialogs/DatosConsulta.h"
#include "platform/db/dataset/Field.h"
#include "sales/orders/windows/LecturaListado.h"

namespace
{
// Has no 0 digit, unlike the "#,##0" used for the breakdown counts, where a zero must show.
const QString kMascaraListadoOfertas = QStringLiteral("#,###.##");
// The sections of the report's records: the quote lines, then each breakdown.
const QString kSeccionLineas = QStringLiteral("1");
// Records are loaded in the order 1, 2, 3. The outermost report group breaks when this value
// changes, so the records of a section have to stay together.
const QString kSeccionEstados = QStringLiteral("2");
const QString kSeccionMotivos = QStringLiteral("3");

// What a classification prints: its title, the labels of its first-level group (none when it
// has none) and of its second-level group, and the titles of its first two columns.
struct TClasificacionListadoOfertas
{
    const char* Nombre;
    const char* Titulo;
    // A null here means no first-level group is built at all; where it is set, Pie1 must be set
    // too, as the group's footer prints it.
    const char* Grupo1;
    const char* Pie1;
    const char* Grupo2;
    const char* Pie2;
    // Used in order by the columns of kColumnasListadoOfertas that have an empty title, so the two
    // counts must agree.
    const char* Columnas[2];
};
// The second row doubles as the default and is reached by its index, so the order matters. The
// texts carry accents and are read with fromUtf8.
const TClasificacionListadoOfertas kClasificacionesListadoOfertas[] = {
    {"PorOferta", "Listado de Ofertas a Cliente por NºOferta", nullptr, nullptr, "Núm.Oferta:", "Total Oferta :",
     {"Artículo", "Descripción"}},
    {"PorCliente", "Listado de Ofertas a Cliente por Cliente", "CLIENTE:", "Total Cliente :", "Núm.Oferta:",
     "Total Oferta :", {"Artículo", "Descripción"}},
    {"PorAgente", "Listado de Ofertas a Cliente por Agente", "AGENTE:", "Total Agente :", "Núm.Oferta:",
     "Total Oferta :", {"Artículo", "Descripción"}},
    {"PorArticulo", "Listado de Ofertas a Cliente por Artículo", nullptr, nullptr, "Artículo:", "Total Artículo :",
     {"N.Oferta/Lín", "Datos Oferta"}},
    {"PorFechaOferta", "Listado de Ofertas a Cliente por Fecha Oferta", nullptr, nullptr, "Fecha Oferta:",
     "Total Fecha :", {"N.Oferta/Lín", "Artículo"}},
};

// Any other classification lists by customer.
const TClasificacionListadoOfertas& ClasificacionListadoOfertas(const QString& Nombre)
{
    for (const auto& c : kClasificacionesListadoOfertas)
        if (Nombre == QLatin1String(c.Nombre))
            return c;
    // Index 1 is the row of PorCliente.
    return kClasificacionesListadoOfertas[1];
}

// A missing date prints as nothing. Titulo tests the validity itself because it shows a text of
// its own for an open end.
QString TextoFechaListadoOfertas(const QDateTime& Fecha)
{
    return Fecha.isValid() ? rutinas::FechaHoraATexto(Fecha) : QString();
}

// The column layout (mm from the left margin), in the order of the printed columns.
struct TColumnaListadoOfertas
{
    const char* Campo;
    const char* Titulo; // empty: the classification's own title
    double X, Ancho;
    // Decides both the alignment and whether the number mask is applied.
    bool Numero;
    // Names a separate "Sum" field that repeats the figure, not the column's own field; null
    // leaves the column without a total.
    const char* Suma; // the field totalled under it
};
// Each column starts 1 mm after the one before it ends: Campo2 at 23 with width 62 ends at 85, and
// Cantidad starts at 86. The last ends at 277. The table drives the titles, the detail fields and
// the totals, so a change here moves all three together.
const TColumnaListadoOfertas kColumnasListadoOfertas[] = {
    {"Campo1", "", 0, 22, false, nullptr},
    {"Campo2", "", 23, 62, false, nullptr},
    {"Cantidad", "Cantidad", 86, 16, true, "CantidadSum"},
    {"PrecioCostoLinea", "Costo", 103, 16, true, nullptr},
    {"PorcentajeBeneficioLinea", "% Ben.", 120, 11, true, nullptr},
    {"PrecioLinea", "Precio", 132, 16, true, nullptr},
    {"DtoLinea", "Dto", 149, 9, true, nullptr},
    {"ImporteLinea", "Importe", 159, 19, true, "ImporteLineaSum"},
    {"FechaEntrega", "F.Entrega", 179, 17, false, nullptr},
    {"CantidadAceptada", "C. Aceptada", 197, 17, true, "CantidadAceptadaSum"},
    {"ImporteAceptado", "I.Aceptado", 215, 19, true, "ImporteAceptadoSum"},
    {"Estado", "Est", 235, 14, false, nullptr},
    {"DescripcionMotivoDenegacion", "Motivo", 250, 27, false, nullptr},
};
// The columns of a breakdown row: name, count and amount.
constexpr double kXNombreDesglose = 0, kAnchoNombreDesglose = 85, kXNumeroDesglose = 86, kAnchoNumeroDesglose = 16,
                 kXImporteDesglose = 103, kAnchoImporteDesglose = 30;

// What one line contributes under the chosen classification. Each Clave is the value a group
// breaks on and each Datos the text its header prints; Campo1 and Campo2 fill the first two
// columns.
struct TTextosListadoOfertas
{
    QString Clave1, Datos1, Clave2, Datos2, Campo1, Campo2;
};

// The quote's header: its date, its customer (unless grouped by customer), request date,
// reference and validity.
QString CabeceraOfertaListado(const TLineaListadoOferta& l, bool ConCliente)
{
    QString texto = QString::number(l.NumeroOferta) + QStringLiteral(",   Fecha: ") + TextoFechaListadoOfertas(l.FechaOferta);
    // The name printed is the one held in the quote, NombreOferta, while the customer group uses
    // NombreCliente.
    if (ConCliente)
        texto += QStringLiteral(",   Cliente: ") + QString::number(l.CodigoCliente) + QStringLiteral(" - ") + l.NombreOferta;
    return texto + QStringLiteral(",   F.Solicitud: ") + TextoFechaListadoOfertas(l.FechaSolicitud) +
           QStringLiteral(",   S/Ref: ") + l.SuReferencia + QStringLiteral(",   F.Validez: ") +
           TextoFechaListadoOfertas(l.FechaValidez);
}

// Turns a quote line into its group keys and its first two columns. Clave1 and Datos1 are filled
// only for PorCliente and PorAgente; Clave2 is the quote, the article or the quote date, depending
// on the classification.
TTextosListadoOfertas TextosListadoOfertas(const TLineaListadoOferta& l, const QString& c)
{
    TTextosListadoOfertas t;
    if (c == QLatin1String("PorCliente")) {
        t.Clave1 = QString::number(l.CodigoCliente);
        t.Datos1 = t.Clave1 + QStringLiteral(" - ") + l.NombreCliente;
    } else if (c == QLatin1String("PorAgente")) {
        t.Clave1 = TextoValor(l.CodigoAgente);
        t.Datos1 = t.Clave1 + QStringLiteral(" - ") + l.NombreAgente;
    }
    const QString ofertaLinea = QString::number(l.NumeroOferta) + QLatin1Char('/') + QString::number(l.Linea);
    if (c == QLatin1String("PorArticulo")) {
        t.Clave2 = l.CodigoArticulo;
        t.Datos2 = l.CodigoArticulo + QStringLiteral(" - ") + l.DescripcionArticulo;
        t.Campo1 = ofertaLinea;
        // The group header already names the article, so the second column carries the quote's own
        // data instead.
        t.Campo2 = QStringLiteral("Cliente: ") + QString::number(l.CodigoCliente) + QLatin1Char('-') + l.NombreOferta +
                   QStringLiteral("   F.Oferta: ") + TextoFechaListadoOfertas(l.FechaOferta) +
                   QStringLiteral("   F.Solicitud: ") + TextoFechaListadoOfertas(l.FechaSolicitud) +
                   QStringLiteral("   S/Ref: ") + l.SuReferencia + QStringLiteral("   F.Validez: ") +
                   TextoFechaListadoOfertas(l.FechaValidez);
    } else if (c == QLatin1String("PorFechaOferta")) {
        // The formatted date serves as both key and heading; lines without a valid quote date
        // share the empty key.
        t.Clave2 = t.Datos2 = TextoFechaListadoOfertas(l.FechaOferta);
        t.Campo1 = ofertaLinea;
        t.Campo2 = l.CodigoArticulo + QStringLiteral(" - ") + l.Descripcion;
    } else {
        t.Clave2 = QString::number(l.NumeroOferta);
        // The customer enters the quote's header only under PorOferta; under PorCliente the group
        // above has already named it.
        t.Datos2 = CabeceraOfertaListado(l, c == QLatin1String("PorOferta"));
        t.Campo1 = l.CodigoArticulo;
        t.Campo2 = l.Descripcion;
    }
    return t;
}

// Positions matter: FilasDesglose writes by index (0 and 10 to 14) and CargarDatos fills a line's
// record in this same order. A name added or moved here must be followed in both places.
const char* const kTextosDatosListadoOfertas[] = {"Seccion", "ClaveGrupo1", "DatosGrupo1", "ClaveGrupo2", "DatosGrupo2",
                                                  "Campo1", "Campo2", "Estado", "DescripcionMotivoDenegacion",
                                                  "FechaEntrega", "TituloDesglose", "ColumnaDesglose",
                                                  "NombreDesglose", "NumeroDesglose", "ImporteDesglose"};
// These follow the texts in each record. The last four repeat the quantity, the amount and their
// accepted counterparts as fields of their own for the totals to add up.
const char* const kCifrasDatosListadoOfertas[] = {
    "Cantidad", "PrecioCostoLinea", "PorcentajeBeneficioLinea", "PrecioLinea", "DtoLinea", "ImporteLinea",
    "CantidadAceptada", "ImporteAceptado", "CantidadSum", "ImporteLineaSum", "CantidadAceptadaSum",
    "ImporteAceptadoSum"};
// Taken from the arrays, 15 texts and 12 figures, so a record has 27 values.
constexpr int kTextosListadoOfertas = int(std::size(kTextosDatosListadoOfertas));
constexpr int kCifrasListadoOfertas = int(std::size(kCifrasDatosListadoOfertas));

// A breakdown's rows as records of its section: its title and column heading, then each row's
// name, count (0 shown) and amount (the amounts' display template).
void FilasDesglose(const QVector<TFilaDesgloseOfertas>& Filas, const QString& Seccion, const QString& Titulo,
                   const QString& Columna, QVector<TRecordValues>& Registros)
{
    for (const TFilaDesgloseOfertas& f : Filas) {
        // Sized like a line's record, so that all sections fit the same columns; the quote's texts
        // and figures are not filled.
        TRecordValues r(kTextosListadoOfertas + kCifrasListadoOfertas);
        r[0] = Seccion;
        r[10] = Titulo;
        r[11] = Columna;
        r[12] = f.Nombre;
        // Formatted here because the count goes into a text column; the report prints it without a
        // mask. The amount below is handled the same way.
        r[13] = FieldText::FormatFloat(QStringLiteral("#,##0"), f.Numero);
        r[14] = FormatoNumerico(3, f.Importe);
        Registros.append(r);
    }
}
} // namespace

TfOCQRLOFE::TfOCQRLOFE(const ParametrosListadoOfertas& Parametros, const TOpcionesListadoBandas& Salida)
    : FParametros(Parametros)
    , FMarco([&] {
        // The options arrive as const, so the title is set on a copy before the report frame is
        // built from it. Titulo is called with the parameter rather than the member and does not
        // depend on this object being complete.
        TOpcionesListadoBandas o = Salida;
        o.Titulo = Titulo(Parametros);
        return o;
    }())
{
}

// Defaulted here, where the type held by FDatos is complete: destroying a unique_ptr needs the
// full definition.
TfOCQRLOFE::~TfOCQRLOFE() = default;

// Joins the classification's title with the range of delivery dates. An open start reads "Inicio"
// and an open end prints a fixed date: PorOferta with neither gives "Listado de Ofertas a Cliente
// por NºOferta (Inicio - 30/12/1899)".
QString TfOCQRLOFE::Titulo(const ParametrosListadoOfertas& P)
{
    const QString hasta = P.HastaFechaEntrega.isValid() ? TextoFechaListadoOfertas(P.HastaFechaEntrega)
                                                        : QStringLiteral("30/12/1899");
    const QString desde = P.DesdeFechaEntrega.isValid() ? TextoFechaListadoOfertas(P.DesdeFechaEntrega)
                                                        : QStringLiteral("Inicio");
    return QString::fromUtf8(ClasificacionListadoOfertas(P.Clasificacion).Titulo) + QStringLiteral(" (") + desde +
           QStringLiteral(" - ") + hasta + QLatin1Char(')');
}

bool TfOCQRLOFE::Preparar(TSqlConnection& Conexion, TModuloDatos* Modulo)
{
    // The reading runs inside a callback that fills FLineas, reports through Error and returns the
    // number of lines. If LeerFilasListado answers false, Preparar stops with no data loaded and
    // no bands built.
    if (!LeerFilasListado(Modulo, QStringLiteral("Listado de Ofertas"), QStringLiteral("Procesando..."),
                          [&](QString& Error) {
                              FLineas = LineasListadoOfertas(Conexion, FParametros, Modulo, Error);
                              return FLineas.size();
                          }))
        return false;
    // The order is needed: the breakdowns are computed from the lines just read, and CargarDatos
    // copies both. ConstruirBandas adds to the report in FMarco without emptying it first, so a
    // second call would add the bands again.
    FDesglose = DesgloseListadoOfertas(FLineas, FParametros);
    CargarDatos();
    ConstruirBandas();
    return true;
}

// The frame only borrows the data; FDatos remains the owner and must stay alive while the report
// runs.
int TfOCQRLOFE::Ejecutar() { return FMarco.Ejecutar(FDatos.get()); }

void TfOCQRLOFE::CargarDatos()
{
    QVector<TFieldDef> columnas;
    // Texts first, then figures: the same order in which the records below place their values.
    for (const char* n : kTextosDatosListadoOfertas)
        columnas.append({QLatin1String(n), ftString, 400});
    for (const char* n : kCifrasDatosListadoOfertas)
        columnas.append({QLatin1String(n), ftFloat, 0});
    QVector<TRecordValues> filas;
    // Room for the most there can be; the breakdown rows are counted even when they are not
    // listed.
    filas.reserve(FLineas.size() + FDesglose.Estados.size() + FDesglose.Motivos.size());
    for (const TLineaListadoOferta& l : FLineas) {
        const TTextosListadoOfertas t = TextosListadoOfertas(l, FParametros.Clasificacion);
        // Filled by position, 27 values in all. The five empty ones are the breakdown columns, 10
        // to 14, and the closing four repeat figures already given, for the "Sum" fields.
        TRecordValues r{kSeccionLineas, t.Clave1, t.Datos1, t.Clave2, t.Datos2, t.Campo1, t.Campo2, l.Estado,
                        l.DescripcionMotivoDenegacion, TextoFechaListadoOfertas(l.FechaEntrega), QVariant(), QVariant(),
                        QVariant(), QVariant(), QVariant(), l.Cantidad, l.PrecioCostoLinea,
                        l.PorcentajeBeneficioLinea, l.PrecioLinea, l.DtoLinea, l.ImporteLinea, l.CantidadAceptada,
                        l.ImporteAceptado, l.Cantidad, l.ImporteLinea, l.CantidadAceptada, l.ImporteAceptado};
        filas.append(r);
    }
    // The breakdowns are computed in any case but become records only on request. They go after
    // all the lines, which keeps each section in one run.
    if (FParametros.ListarDesglose) {
        FilasDesglose(FDesglose.Estados, kSeccionEstados, QStringLiteral("Desglose por Situaciones:"),
                      QStringLiteral("Estado"), filas);
        FilasDesglose(FDesglose.Motivos, kSeccionMotivos, QStringLiteral("Desglose de Motivos de Denegación:"),
                      QStringLiteral("Motivo Denegación"), filas);
    }
    FDatos = std::make_unique<TDatosConsulta>();
    FDatos->Cargar(columnas, filas);
}

// Tells whether the current record is a quote line. FDatos must already be loaded, which holds
// while the report is printing.
bool TfOCQRLOFE::SeccionActualEsLineas() const
{
    return FDatos->FieldValues(QStringLiteral("Seccion")).toString() == kSeccionLineas;
}

void TfOCQRLOFE::ConstruirBandas()
{
    const TClasificacionListadoOfertas& c = ClasificacionListadoOfertas(FParametros.Clasificacion);
    TInforme& r = FMarco.Informe();
    // Counts the titles taken from the classification: Campo1 gets Columnas[0] and Campo2 gets
    // Columnas[1]. A third column with an empty title would read past the array.
    int propia = 0;
    for (const TColumnaListadoOfertas& k : kColumnasListadoOfertas)
        FMarco.TituloColumna(k.X, k.Ancho, *k.Titulo ? QString::fromUtf8(k.Titulo) : QString::fromUtf8(c.Columnas[propia++]),
                             k.Numero ? TAlineacion::Derecha : TAlineacion::Izquierda);
    const auto totales = [this](TBandaInforme& banda, const QString& texto) {
        // The label ends at 85 mm, just before Cantidad at 86, the first column with a total.
        FMarco.Etiqueta(banda, 0, 85, texto);
        for (const TColumnaListadoOfertas& k : kColumnasListadoOfertas)
            if (k.Suma)
                FMarco.Suma(banda, k.X, k.Ancho, QLatin1String(k.Suma), kMascaraListadoOfertas);
    };
    // Headers open with the record at hand; footers close with the one printed last. The
    // lines' groups and totals print only over the lines.
    const auto cabeceraDeLineas = [this](TBandaInforme&, bool& imprimir) { imprimir = imprimir && SeccionActualEsLineas(); };
    // By the time a footer prints, the data may already stand on the next record. After the last
    // quote line that can be a row of section 2, yet FSeccionImpresa still holds "1", so the
    // totals of the lines are printed.
    const auto pieDeLineas = [this](TBandaInforme&, bool& imprimir) {
        imprimir = imprimir && FSeccionImpresa == kSeccionLineas;
    };

    // Each section opens with its breakdown's title and headings (none over the lines) and the
    // lines' section closes with the listing's total.
    TBandaInforme& seccion = r.AgregarGrupo(QStringLiteral("Seccion"), 12, 8);
    seccion.Nombre = QStringLiteral("BandaSeccion");
    // Keeps a refusal already given and drops the header over the quote lines, whose records have
    // no breakdown title to show.
    seccion.AntesDeImprimir = [this](TBandaInforme&, bool& imprimir) { imprimir = imprimir && !SeccionActualEsLineas(); };
    FMarco.Campo(seccion, 0, 120, QStringLiteral("TituloDesglose")).Fuente.Estilo = TFontStyle::fsBold;
    auto& columna = FMarco.Campo(seccion, kXNombreDesglose, kAnchoNombreDesglose, QStringLiteral("ColumnaDesglose"));
    // Places the headings 6 mm down, below the breakdown's title, which occupies the top of the
    // same band.
    columna.Y = 6;
    columna.Fuente.Estilo = TFontStyle::fsBold;
    FMarco.Etiqueta(seccion, kXNumeroDesglose, kAnchoNumeroDesglose, QStringLiteral("Número")).Y = 6;
    auto& importe = FMarco.Etiqueta(seccion, kXImporteDesglose, kAnchoImporteDesglose, QStringLiteral("Importe"));
    importe.Y = 6;
    importe.Alineacion = TAlineacion::Derecha;
    seccion.Pie->Nombre = QStringLiteral("Resumen");
    // The footer is built for every section, but its totals describe quote lines, so the breakdown
    // sections close without it.
    seccion.Pie->AntesDeImprimir = pieDeLineas;
    totales(*seccion.Pie, QStringLiteral("Total Oferta :"));

    // Holds for PorCliente and PorAgente only. The groups are added from the outside in: section,
    // this one if there is one, then ClaveGrupo2, so that quotes are totalled within their
    // customer or agent.
    if (c.Grupo1) {
        TBandaInforme& g1 = r.AgregarGrupo(QStringLiteral("ClaveGrupo1"), 6, 7);
        g1.Nombre = QStringLiteral("BandaGrupo1");
        g1.AntesDeImprimir = cabeceraDeLineas;
        FMarco.Etiqueta(g1, 0, 20, QString::fromUtf8(c.Grupo1));
        FMarco.Campo(g1, 21, 200, QStringLiteral("DatosGrupo1")).Fuente.Estilo = TFontStyle::fsBold;
        g1.Pie->Nombre = QStringLiteral("BandaPieGrupo1");
        g1.Pie->AntesDeImprimir = pieDeLineas;
        totales(*g1.Pie, QString::fromUtf8(c.Pie1));
        auto& regla = g1.Pie->Agregar<TFiguraInforme>(0, 6, FMarco.Ancho(), 0.5, TFiguraInforme::TForma::LineaHorizontal);
        regla.ColorPluma = 0x800000;
    }
    TBandaInforme& g2 = r.AgregarGrupo(QStringLiteral("ClaveGrupo2"), 6, 7);
    g2.Nombre = QStringLiteral("BandaGrupo2");
    g2.AntesDeImprimir = cabeceraDeLineas;
    FMarco.Etiqueta(g2, 0, 20, QString::fromUtf8(c.Grupo2));
    // Starts at 21 mm, after the label, and takes the rest of the width, since a quote's header
    // can be long.
    FMarco.Campo(g2, 21, FMarco.Ancho() - 21, QStringLiteral("DatosGrupo2")).Fuente.Estilo = TFontStyle::fsBold;
    g2.Pie->Nombre = QStringLiteral("BandaPieGrupo2");
    g2.Pie->AntesDeImprimir = pieDeLineas;
    totales(*g2.Pie, QString::fromUtf8(c.Pie2));
    g2.Pie->Agregar<TFiguraInforme>(0, 6, FMarco.Ancho(), 0.5, TFiguraInforme::TForma::LineaHorizontal);

    // One detail band: a quote line's columns, or a breakdown row's name, count and amount.
    TBandaInforme& detalle = r.AgregarBanda(TTipoBanda::Detalle, 5);
    detalle.Nombre = QStringLiteral("Detalle");
    // The two sets of fields in the detail band, kept apart so that the handler below can show one
    // and hide the other.
    std::vector<TElementoInforme*> deLinea, deDesglose;
    for (const TColumnaListadoOfertas& k : kColumnasListadoOfertas)
        deLinea.push_back(&FMarco.Campo(detalle, k.X, k.Ancho, QLatin1String(k.Campo),
                                        k.Numero ? kMascaraListadoOfertas : QString(),
                                        k.Numero ? TAlineacion::Derecha : TAlineacion::Izquierda));
    // These lie over the same area as the line's columns, so only one of the two sets may be
    // visible at a time.
    deDesglose.push_back(&FMarco.Campo(detalle, kXNombreDesglose, kAnchoNombreDesglose, QStringLiteral("NombreDesglose")));
    deDesglose.push_back(&FMarco.Campo(detalle, kXNumeroDesglose, kAnchoNumeroDesglose, QStringLiteral("NumeroDesglose"),
                                       {}, TAlineacion::Centro));
    deDesglose.push_back(&FMarco.Campo(detalle, kXImporteDesglose, kAnchoImporteDesglose,
                                       QStringLiteral("ImporteDesglose"), {}, TAlineacion::Derecha));
    // Runs before each detail and captures the two vectors by value, since the local ones end with
    // this method. Recording the section here is what the footers rely on.
    detalle.AntesDeImprimir = [this, deLinea, deDesglose](TBandaInforme&, bool&) {
        FSeccionImpresa = FDatos->FieldValues(QStringLiteral("Seccion")).toString();
        const bool linea = FSeccionImpresa == kSeccionLineas;
        // Both sets are assigned on every record, because the same elements are reused and would
        // otherwise keep the visibility left by the previous one.
        for (TElementoInforme* e : deLinea)
            e->Visible = linea;
        for (TElementoInforme* e : deDesglose)
            e->Visible = !linea;
    };
}
