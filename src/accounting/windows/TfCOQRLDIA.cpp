/*
 * Reads the journal lines of the chosen entries into memory and lays them out as bands that print
 * running debit and credit totals. Preparar must succeed before Ejecutar: it has Leer fill FFilas
 * and load them into FDatos, then has ConstruirBandas add the bands. Those bands carry callbacks
 * that run while the listing is being printed. The callbacks share four amounts, the settled
 * totals and the pending line, which Consolidar merges, so the order in which bands are asked
 * decides what a carried total shows.
 */
#include "accounting/windows/TfCOQRLDIA.h"

#include "accounting/module/TMDContabilidad.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DatosConsulta.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "platform/db/dataset/Field.h"

namespace
{
constexpr double kAltoDetalleDiario = 5;
const QString kMascaraDiario = QStringLiteral("#,##0.00");

// The columns of the listing: title, position and width in millimetres, and the field printed.
struct TColumnaDiario
{
    const char* Titulo;
    double X, Ancho;
    const char* Campo;
    bool Importe;
};
// Headings and detail fields are both placed from this table, and Campo must match a column name
// declared in Leer. Sumas sets its totals at 158 and 175 with width 15 by its own numbers, so
// moving DEBE or HABER here means moving them there too.
constexpr TColumnaDiario kColumnasDiario[] = {
    {"Apunte", 0, 10, "NumeroApunte", false},      {"Cuenta", 11, 17, "CodigoCuenta", false},
    {"Título", 29, 38, "TituloCuenta", false},      {"CC", 68, 8, "CodigoConcepto", false},
    {"Descripción", 77, 62, "Descripcion1", false}, {"Contrapart", 140, 17, "CodigoContrapartida", false},
    {"DEBE", 158, 15, "ImporteDebe", true},         {"HABER", 175, 15, "ImporteHaber", true}};
} // namespace

TfCOQRLDIA::TfCOQRLDIA(const TParametrosDiario& Parametros, const TOpcionesListadoBandas& Salida)
    : FParametros(Parametros)
    , FMarco([&] {
        // The caller's options are const, so a copy receives the title and the portrait setting
        // before the frame is built from it.
        TOpcionesListadoBandas s = Salida;
        s.Titulo = Parametros.Titulo;
        s.Apaisado = false;
        return s;
    }())
{
}

// Defined here because the header only forward-declares TDatosConsulta, and destroying the
// unique_ptr needs the complete type.
TfCOQRLDIA::~TfCOQRLDIA() = default;

QString TfCOQRLDIA::Importe(double Valor)
{
    return FieldText::FormatFloat(kMascaraDiario, Valor);
}

// Concept "Factura", no document and description "Luz" give "Factura Luz " with the closing blank
// kept; three empty parts give an empty text.
QString TfCOQRLDIA::Descripcion1(const QString& Concepto, const QString& Documento, const QString& Descripcion)
{
    QString texto;
    for (const QString& parte : {Concepto, Documento, Descripcion})
        if (!parte.isEmpty())
            texto += parte + QLatin1Char(' ');
    return texto;
}

// Leer tells its own errors, so a failed read just answers false here. Bands are added to the
// frame each time this reaches ConstruirBandas, which is why one object serves one run.
bool TfCOQRLDIA::Preparar(TMDContabilidad& Contabilidad)
{
    if (!Leer(Contabilidad))
        return false;
    if (FFilas.isEmpty()) {
        MensajeInformacion(QStringLiteral("No existen datos para listar"));
        return false;
    }
    ConstruirBandas();
    return true;
}

// The inner join leaves out entries without lines, while the outer joins keep a line whose
// account, concept or journal is not found. Sorting by entry and then line keeps the lines of an
// entry together, which the group band needs to print one heading per entry.
bool TfCOQRLDIA::Leer(TMDContabilidad& Contabilidad)
{
    const auto t = [&Contabilidad](const char* Nombre) { return Contabilidad.Tabla(QLatin1String(Nombre)); };
    const QDate hasta = FParametros.HastaFecha.isValid() ? FParametros.HastaFecha : QDate(9999, 12, 31);
    // The upper date limit is exclusive and one day later: with HastaFecha 31/03/2024 the query
    // asks for dates before 01/04/2024, so entries with a time on the last day are included. The
    // values must follow the order of the question marks, and the selected columns are read below
    // by position.
    const TSqlResult r = Contabilidad.Conexion().Execute(
        QStringLiteral("SELECT asi.Ejercicio, asi.Numero, asi.Fecha, asi.NumeroDiario, ap.NumeroApunte, "
                       "ap.CodigoCuenta, ap.CodigoConcepto, ap.Descripcion, ap.CodigoContrapartida, ap.ImporteDebe, "
                       "ap.ImporteHaber, ap.NumeroDocumento, cu.Titulo, con.Descripcion, dia.Descripcion FROM ") +
            t("ASIENTO") + QStringLiteral(" asi INNER JOIN ") + t("APUNTE") +
            QStringLiteral(" ap ON ap.Ejercicio = asi.Ejercicio AND ap.NumeroAsiento = asi.Numero LEFT OUTER JOIN ") +
            t("CUENTA") + QStringLiteral(" cu ON cu.Codigo = ap.CodigoCuenta LEFT OUTER JOIN ") + t("CONCEPTO") +
            QStringLiteral(" con ON con.Codigo = ap.CodigoConcepto LEFT OUTER JOIN ") + t("DIARIO") +
            QStringLiteral(" dia ON dia.Numero = asi.NumeroDiario WHERE asi.Fecha >= ? AND asi.Fecha < ? "
                           "AND asi.Numero >= ? AND asi.Numero <= ? AND asi.NumeroDiario >= ? AND asi.NumeroDiario <= ? "
                           "AND asi.Ejercicio = ? ORDER BY asi.Numero, ap.NumeroApunte"),
        {InicioDia(FParametros.DesdeFecha.isValid() ? FParametros.DesdeFecha : QDate(1900, 1, 1)),
         InicioDia(hasta.addDays(1)), FParametros.DesdeAsiento, FParametros.HastaAsiento, FParametros.DesdeDiario,
         FParametros.HastaDiario, FParametros.Ejercicio});
    if (!r.ok) {
        MensajeAviso(QStringLiteral("Error: ") + r.error);
        return false;
    }
    FFilas.clear();
    for (const auto& f : r.rows) {
        const QString titulo = TextoValorRecortado(f[12]);
        const QDateTime fecha = SqlDateTimeArgument(f[2]);
        // The first value is the group key, exercise and number joined as text: 2024 and 15 give
        // "202415". It is unique because the query is limited to one exercise. A blank title,
        // whether from a missing account or an empty one, becomes "No Definida".
        FFilas.append({QString::number(f[0].toInt()) + QString::number(f[1].toInt()), f[1].toInt(),
                       fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                       QString::number(f[3].toInt()) + QStringLiteral(" - ") + TextoValorRecortado(f[14]),
                       f[4].toInt(), TextoValorRecortado(f[5]),
                       titulo.isEmpty() ? QStringLiteral("No Definida") : titulo,
                       f[6].isNull() ? QString() : QString::number(f[6].toInt()),
                       Descripcion1(TextoValorRecortado(f[13]), TextoValorRecortado(f[11]), TextoValorRecortado(f[7])),
                       TextoValorRecortado(f[8]), NumeroValor(f[9]), NumeroValor(f[10])});
    }
    // Names are paired by position with the values appended to FFilas, so a column added or moved
    // here needs the same change in the row above.
    QVector<TFieldDef> columnas{{QStringLiteral("EjercicioNumero"), ftString, 20},
                                {QStringLiteral("NumeroAsiento"), ftInteger, 0},
                                {QStringLiteral("Fecha"), ftString, 10},
                                {QStringLiteral("NumeroDescripcionDiario"), ftString, 60},
                                {QStringLiteral("NumeroApunte"), ftInteger, 0},
                                {QStringLiteral("CodigoCuenta"), ftString, 10},
                                {QStringLiteral("TituloCuenta"), ftString, 100},
                                {QStringLiteral("CodigoConcepto"), ftString, 10},
                                {QStringLiteral("Descripcion1"), ftString, 400},
                                {QStringLiteral("CodigoContrapartida"), ftString, 10},
                                {QStringLiteral("ImporteDebe"), ftFloat, 0},
                                {QStringLiteral("ImporteHaber"), ftFloat, 0}};
    FDatos = std::make_unique<TDatosConsulta>();
    FDatos->Cargar(columnas, FFilas);
    return true;
}

// Moves the pending line into the totals and empties it, so a second call in a row adds nothing.
// Several bands can therefore ask for it without counting a line twice.
void TfCOQRLDIA::Consolidar()
{
    FDebe += FPendienteDebe;
    FHaber += FPendienteHaber;
    FPendienteDebe = FPendienteHaber = 0;
}

// Adds the bands and hooks their callbacks; no amount is computed until the frame runs. The page
// expression adds PrimeraPagina less one: a first page of 5 gives PAGINA + 4.
void TfCOQRLDIA::ConstruirBandas()
{
    TInforme& r = FMarco.Informe();
    // The frame's own labels are found by name, and an empty company name leaves their captions
    // alone. The static_cast relies on those two names belonging to labels.
    if (!FParametros.NombreEmpresa.isEmpty())
        for (const auto& b : r.Bandas())
            for (const auto& e : b->Elementos())
                if (e->Nombre == QLatin1String("TituloNombreEmpresa") || e->Nombre == QLatin1String("PieNombreEmpresa"))
                    static_cast<TEtiquetaInforme*>(e.get())->Caption = FParametros.NombreEmpresa;
    // The page number counts from the first page the caller gives.
    for (const auto& b : r.Bandas())
        for (const auto& e : b->Elementos())
            if (e->Nombre == QLatin1String("QRNumeroPagina"))
                static_cast<TExpresionInforme*>(e.get())->Expresion =
                    QStringLiteral("'Página ' + STR(PAGINA + %1)").arg(FParametros.PrimeraPagina - 1);
    for (const TColumnaDiario& c : kColumnasDiario)
        FMarco.TituloColumna(c.X, c.Ancho, QString::fromUtf8(c.Titulo),
                             c.Importe ? TAlineacion::Derecha : TAlineacion::Izquierda);

    // Every run (the preview may run it again) starts from the carried amounts: the title band,
    // asked only on the first page, resets them and prints nothing.
    TBandaInforme& inicio = r.AgregarBanda(TTipoBanda::Titulo, 0);
    inicio.AntesDeImprimir = [this](TBandaInforme&, bool& Imprimir) {
        FDebe = FParametros.ArrastradoDebe;
        FHaber = FParametros.ArrastradoHaber;
        FPendienteDebe = FPendienteHaber = 0;
        Imprimir = false;
    };
    // What the pages before this one hold.
    Sumas(r.AgregarBanda(TTipoBanda::CabeceraColumnas, 6), QStringLiteral("ChildBand1"),
          QStringLiteral("Arrastrados :"), false);

    TBandaInforme& asiento = r.AgregarGrupo(QStringLiteral("EjercicioNumero"), 6, 2);
    asiento.Nombre = QStringLiteral("CabeceraAsiento");
    FMarco.Etiqueta(asiento, 0, 28, QStringLiteral("Número de Asiento:"));
    FMarco.Campo(asiento, 29, 20, QStringLiteral("NumeroAsiento")).Fuente.Estilo = TFontStyle::fsBold;
    FMarco.Etiqueta(asiento, 55, 10, QStringLiteral("Fecha:"));
    FMarco.Campo(asiento, 66, 20, QStringLiteral("Fecha"));
    FMarco.Etiqueta(asiento, 95, 10, QStringLiteral("Diario:"));
    FMarco.Campo(asiento, 106, 84, QStringLiteral("NumeroDescripcionDiario"));
    asiento.Pie->Agregar<TFiguraInforme>(0, 1, FMarco.Ancho(), 0.3, TFiguraInforme::TForma::LineaHorizontal);
    // Heading and footer of an entry both settle the last line placed. Should either of them open
    // a page, the carried totals then include everything printed before it.
    const auto consolidar = [this](TBandaInforme&, bool&) { Consolidar(); };
    asiento.AntesDeImprimir = consolidar;
    asiento.Pie->AntesDeImprimir = consolidar;

    TBandaInforme& detalle = r.AgregarBanda(TTipoBanda::Detalle, kAltoDetalleDiario);
    detalle.Nombre = QStringLiteral("QRBand1");
    for (const TColumnaDiario& c : kColumnasDiario)
        FMarco.Campo(detalle, c.X, c.Ancho, QLatin1String(c.Campo), c.Importe ? kMascaraDiario : QString(),
                     c.Importe ? TAlineacion::Derecha : TAlineacion::Izquierda);
    // With debit lines of 100 and 50, placing the second adds the 100 to FDebe and holds the 50 as
    // pending. If that second line goes to a new page, the carried band shows 100, and the 50
    // joins when the next band is asked. Settling must come before the pending amounts are
    // overwritten, or the previous line would be lost.
    detalle.AntesDeImprimir = [this](TBandaInforme&, bool&) {
        Consolidar();
        FPendienteDebe = FDatos->FieldByName(QStringLiteral("ImporteDebe"))->AsFloat();
        FPendienteHaber = FDatos->FieldByName(QStringLiteral("ImporteHaber"))->AsFloat();
    };

    Sumas(r.AgregarBanda(TTipoBanda::Resumen, 8), QStringLiteral("Sumario"), QStringLiteral("Totales :"), true);
}

// The two amount labels start empty and are filled in the callback, because the totals are known
// only when the band is about to be printed. Their pointers are captured, so the labels must stay
// in the band as long as it can be printed.
void TfCOQRLDIA::Sumas(TBandaInforme& Banda, const QString& Nombre, const QString& Texto, bool AlFinal)
{
    Banda.Nombre = Nombre;
    FMarco.Etiqueta(Banda, 120, 36, Texto);
    TEtiquetaInforme* debe = &FMarco.Etiqueta(Banda, 158, 15, QString());
    TEtiquetaInforme* haber = &FMarco.Etiqueta(Banda, 175, 15, QString());
    for (TEtiquetaInforme* e : {debe, haber})
        e->Alineacion = TAlineacion::Derecha;
    Banda.AntesDeImprimir = [this, debe, haber, AlFinal](TBandaInforme&, bool&) {
        // At the end every line placed counts; a page's start shows what came before it.
        if (AlFinal)
            Consolidar();
        debe->Caption = Importe(FDebe);
        haber->Caption = Importe(FHaber);
    };
}

// FDatos is null until Leer has loaded it, so this is called after Preparar has answered true. It
// is the same data set the detail callback reads, so its current row is the line being placed.
int TfCOQRLDIA::Ejecutar()
{
    return FMarco.Ejecutar(FDatos.get());
}
