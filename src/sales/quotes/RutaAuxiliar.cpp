/*
 * Keeps the auxiliary routings of quote lines in four tables: RUTAAUX (headers), OPERAUX
 * (operations), OPALTAUX (alternatives of an operation) and COMPOAUX (components), tied together
 * by document, article and route. A row starts in FilaNueva, is checked and filled by Comprobar as
 * its fields are left, and reaches the database through Grabar, which checks it whole and writes
 * it in one transaction. An empty previous row means an insert everywhere; otherwise the row is
 * found by its previous key. Failures inside a transaction travel as exceptions.
 * RepararRutasOferta brings the stored routings back in step with the quote's lines, after a cheap
 * query has told whether that may be needed.
 */
#include "sales/quotes/RutaAuxiliar.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "sales/orders/FilasDocumentoVenta.h"
#include "sales/quotes/LineasOferta.h"
#include "stock/TMDAlmacen.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <stdexcept>

namespace
{

// These lists decide what is written: updates and pastes take their columns from here, not from
// the row. A row may therefore carry columns meant only for showing, such as DescripcionProceso or
// NombreOperario, without them reaching the table. A column added to one of the tables has to be
// added here too, or edits to it are dropped.
const QStringList kColumnasCabeceraRuta = {"NumeroDocumento", "CodigoArticulo", "CodigoRuta",     "Descripcion",
                                           "Version",         "FechaAprobacion", "CantidadLote"};
const QStringList kColumnasOperacionRuta = {
    "NumeroDocumento",       "CodigoArticulo",        "CodigoRuta",    "NumeroOperacion", "CodigoOperacion",
    "TipoOperacion",         "CodigoProceso",         "Descripcion",   "DescripcionAmpliada",
    "TiempoPreparacionPrev", "TiempoEjecucionPrev",   "UnidadTiempo",  "Precio",          "PorcentajeMargen",
    "PorcentajeDefectuosas", "OperacionCronometrada", "CodigoOperario", "CodigoUtillaje", "CodigoGama",
    "OperacionPERT"};
const QStringList kColumnasComponenteRuta = {
    "NumeroDocumento", "CodigoArticulo", "CodigoRuta", "NumeroSecuencia",    "CodigoComponente",
    "CodigoRutaComponente", "Descripcion", "Cantidad", "Precio",             "PorcentajeMargen",
    "Importe",         "Tipo",           "ComponenteVariable", "NumeroOperacion", "DescuentoManual"};

QStringList ColumnasAlternativa()
{
    // The list is a copy, so inserting Linea leaves the operations' own list as it was. Every
    // operation column is taken over, which lets FilaNueva start an alternative as a copy of its
    // operation.
    QStringList c = kColumnasOperacionRuta;
    c.insert(c.indexOf("NumeroOperacion") + 1, QStringLiteral("Linea"));
    return c;
}

QStringList Columnas(TTablaRuta Tabla)
{
    switch (Tabla) {
    case TTablaRuta::Cabecera: return kColumnasCabeceraRuta;
    case TTablaRuta::Operaciones: return kColumnasOperacionRuta;
    case TTablaRuta::Componentes: return kColumnasComponenteRuta;
    case TTablaRuta::Alternativas: return ColumnasAlternativa();
    }
    return {};
}

// The pick lists of the routing grids: a value must be one of the column's items.
const QList<QPair<QString, QStringList>>& ListasOperacion()
{
    // Compared exactly, capitals included: "interna" is refused where "Interna" passes.
    // ComprobarProceso tests the same two TipoOperacion texts, so a change here has to be made
    // there as well.
    static const QList<QPair<QString, QStringList>> l = {{"TipoOperacion", {"Interna", "Externa"}},
                                                         {"UnidadTiempo", {"P/Hora", "Horas"}},
                                                         {"OperacionCronometrada", {"SI", "NO"}}};
    return l;
}
const QList<QPair<QString, QStringList>>& ListasComponente()
{
    static const QList<QPair<QString, QStringList>> l = {{"Tipo", {"Pieza", "Conjunto", "Desperdicio"}},
                                                         {"ComponenteVariable", {"SI", "NO"}},
                                                         {"DescuentoManual", {"NO", "SI"}}};
    return l;
}

// The fills of an operation code: the routing column and the CODIGOOP column it takes.
const QList<QPair<const char*, const char*>> kRellenoOperacion = {
    {"TipoOperacion", "Tipo"},
    {"Descripcion", "Descripcion"},
    {"DescripcionAmpliada", "DescripcionAmpliada"},
    {"CodigoProceso", "CodigoProceso"},
    {"TiempoPreparacionPrev", "TiempoPreparacionPrev"},
    {"TiempoEjecucionPrev", "TiempoEjecucionPrev"},
    {"UnidadTiempo", "UnidadTiempo"},
    {"Precio", "Precio"},
    {"CodigoGama", "CodigoGama"}};
// An alternative takes only these fields from an operation code. Its times and unit stay as
// FilaNueva copied them from the operation it replaces; for an internal one the price may still
// change afterwards, in ComprobarProceso.
const QStringList kRellenoAlternativa = {"TipoOperacion", "Descripcion", "DescripcionAmpliada", "CodigoProceso",
                                         "CodigoGama"};

// Compares the trimmed texts, so a difference in outer spaces is no change. With an empty Anterior
// every column counts as changed, which makes the fills and the amount calculation run for a new
// row without a case of their own.
bool Cambiado(const QVariantMap& Fila, const QVariantMap& Anterior, const char* Columna)
{
    return Anterior.isEmpty() ||
           TextoDocumentoVenta(Fila, Columna).trimmed() != TextoDocumentoVenta(Anterior, Columna).trimmed();
}

// An empty Campo checks every list of the table, a named one just its own. Empty values pass: the
// lists restrict what is written in a column and do not make it compulsory.
void ComprobarListas(const QList<QPair<QString, QStringList>>& Listas, const QVariantMap& Fila, const QString& Campo,
                     TComprobacionRuta& R)
{
    for (const auto& [columna, valores] : Listas) {
        if (!Campo.isEmpty() && Campo != columna)
            continue;
        const QString valor = TextoDocumentoVenta(Fila, columna).trimmed();
        if (!valor.isEmpty() && !valores.contains(valor))
            R.Errores << QStringLiteral("¡ El valor \"%1\" de la columna \"%2\" no es correcto !").arg(valor, columna);
    }
}

// The values come in the order of Clave, the order in which CondicionClave writes its
// placeholders. Both must be given the same list, or values are bound to the wrong key columns.
QVariantList ValoresClave(const QVariantMap& Fila, const QStringList& Clave)
{
    QVariantList v;
    for (const QString& c : Clave)
        v << CampoDocumentoVenta(Fila, c);
    return v;
}

// The key columns A and B give "A = ? AND B = ?". The list needs at least one column, since an
// empty one would leave a bare " = ?".
QString CondicionClave(const QStringList& Clave)
{
    return Clave.join(QStringLiteral(" = ? AND ")) + QStringLiteral(" = ?");
}

} // namespace

struct TRutaAuxiliar::TDatos
{
    TXOQDatabase* db;
    TMDAlmacen almacen;
    TSqlConnection& Conexion() { return db->Conexion(); }
    // A failed statement becomes an exception here. Inside a transaction that is what stops the
    // remaining steps, so callers do not test a result after each statement.
    void Ejecutar(const QString& Sql, const QVariantList& Valores)
    {
        const TSqlResult r = Conexion().Execute(Sql, Valores);
        if (!r.ok)
            throw std::runtime_error(r.error.toStdString());
    }
    // The answer rests on the first value read not being null, so the statement should select a
    // column that is filled in every row, as the queries here do by selecting key columns.
    bool Existe(const QString& Sql, const QVariantList& Valores)
    {
        return !ValorDocumentoVenta(Conexion(), Sql, Valores).isNull();
    }
    // A production parameter (the row with the highest IdRegistro); null when unreadable.
    QVariant ParametroProduccion(const char* Campo)
    {
        // The column name is put into the statement as text because a placeholder can stand for a
        // value but not for a name. Campo must therefore be a column name written in the code,
        // never something typed by the user.
        return ValorDocumentoVenta(
            Conexion(), QStringLiteral("SELECT %1 FROM PARAPROD ORDER BY IdRegistro DESC").arg(QLatin1String(Campo)));
    }
    int IntervaloSecuencia() { return TRutaAuxiliar::IntervaloSecuencia(Conexion()); }
};

// The default question looks up ModuloDatos at the moment it is asked, not when this object is
// made, so a module set later still counts. Without a module or its function the answer is empty,
// which ModoTiempos takes as no choice made.
TRutaAuxiliar::TRutaAuxiliar(TXOQDatabase* Database)
    : SeleccionOpciones([](const QString& p, const QString& o) {
          return ModuloDatos && ModuloDatos->SeleccionOpciones ? ModuloDatos->SeleccionOpciones(p, o) : QString();
      })
    , d(new TDatos{Database, TMDAlmacen(nullptr, Database)})
{
}

TRutaAuxiliar::~TRutaAuxiliar() = default;

QString TRutaAuxiliar::NombreTabla(TTablaRuta Tabla)
{
    switch (Tabla) {
    case TTablaRuta::Cabecera: return QStringLiteral("RUTAAUX");
    case TTablaRuta::Operaciones: return QStringLiteral("OPERAUX");
    case TTablaRuta::Componentes: return QStringLiteral("COMPOAUX");
    case TTablaRuta::Alternativas: return QStringLiteral("OPALTAUX");
    }
    return {};
}

// The order matters: it is the order of the WHERE placeholders and also the ORDER BY of Filas and
// Pegar. The first three columns are common to the four tables and name the routing; the rest name
// the row in it. Components are therefore listed by NumeroSecuencia, and alternatives by
// NumeroOperacion and then Linea.
QStringList TRutaAuxiliar::ColumnasClave(TTablaRuta Tabla)
{
    QStringList c = {"NumeroDocumento", "CodigoArticulo", "CodigoRuta"};
    if (Tabla == TTablaRuta::Operaciones || Tabla == TTablaRuta::Alternativas)
        c << QStringLiteral("NumeroOperacion");
    if (Tabla == TTablaRuta::Alternativas)
        c << QStringLiteral("Linea");
    if (Tabla == TTablaRuta::Componentes)
        c << QStringLiteral("NumeroSecuencia");
    return c;
}

TClaveRuta TRutaAuxiliar::ClaveDeFila(const QVariantMap& Fila)
{
    // Key columns hold text, never NULL: an empty route is the empty text.
    const auto texto = [&](const char* c) {
        const QString t = TextoDocumentoVenta(Fila, c).trimmed();
        return t.isNull() ? QStringLiteral("") : t;
    };
    return {texto("NumeroDocumento"), texto("CodigoArticulo"), texto("CodigoRuta")};
}

bool TRutaAuxiliar::LineaDeDocumento(const QString& Documento, int& Oferta, int& Linea)
{
    const QString texto = Documento.trimmed();
    const int barra = texto.indexOf(QLatin1Char('/'));
    bool ok1 = false, ok2 = false;
    Oferta = texto.left(barra).toInt(&ok1);
    Linea = texto.mid(barra + 1).toInt(&ok2);
    return barra > 0 && ok1 && ok2;
}

// New operations and sequences are numbered as the highest number plus this interval. A null or
// zero parameter would give the new row the number of the last one, hence the lower bound: after
// 20, an interval of 10 gives 30 and an empty parameter gives 21.
int TRutaAuxiliar::IntervaloSecuencia(TSqlConnection& Conexion)
{
    // The production parameters' row with the highest IdRegistro; at least 1.
    return std::max(
        1, ValorDocumentoVenta(Conexion, QStringLiteral("SELECT IntervaloSecuencia FROM PARAPROD ORDER BY IdRegistro DESC"))
               .toInt());
}

// Tells the optional PuntoControl hook which step of a write has been reached. The calls sit
// inside the transactions, so an exception thrown by the hook leaves through the transaction's
// function just as a failed statement would.
void TRutaAuxiliar::Paso(const char* Nombre)
{
    if (PuntoControl)
        PuntoControl(Nombre);
}

bool TRutaAuxiliar::PartesDocumento(const QString& Documento, int& Oferta, int& Linea)
{
    const QString texto = Documento.trimmed();
    const int barra = texto.indexOf(QLatin1Char('/'));
    bool ok1 = false, ok2 = false;
    Oferta = texto.left(barra).toInt(&ok1);
    Linea = texto.mid(barra + 1).toInt(&ok2);
    return barra > 0 && ok1 && ok2;
}

double TRutaAuxiliar::ImporteComponente(double Cantidad, double Precio, double PorcentajeMargen)
{
    return Redondear(2, Cantidad * Precio * (1 + PorcentajeMargen / 100.0));
}

// ---------------------------------------------------------------------------------------------
// Time entry

double TRutaAuxiliar::HorasADecimales(double HorasMinutos)
{
    // The minutes are the first two decimals: rounding them first keeps 1.30 from reading
    // 29.999... minutes.
    const double horas = std::trunc(HorasMinutos);
    // 1.30 splits into 1 hour and 30 minutes and gives 1.5. Truncating, not rounding down, keeps
    // hours and minutes of the same sign: -1.30 gives -1 and -30, so -1.5. Minutes above 59 are
    // carried into the hours: 1.75 gives 1 + 75/60 = 2.25.
    const double minutos = std::round((HorasMinutos - horas) * 100.0 * 1e6) / 1e6;
    return horas + minutos / 60.0;
}

// The result is in decimal hours. In minutes mode 90 gives 1.5 and 20 gives 0.333. Any other mode,
// the empty one included, returns the value as typed, so a user who has not chosen a mode enters
// decimal hours.
double TRutaAuxiliar::ConvertirTiempo(const QString& Modo, double Valor)
{
    if (Modo == kTiempoSexagesimal)
        return HorasADecimales(Valor);
    if (Modo == kTiempoMinutos)
        return Redondear(3, Valor / 60.0);
    return Valor;
}

QString TRutaAuxiliar::ModoTiempos()
{
    // Asked until one of the three modes is chosen, then remembered for the life of this object.
    // An empty or unknown answer is not stored, so the next call asks again.
    if (m_modo.isEmpty() && SeleccionOpciones) {
        const QString elegido =
            SeleccionOpciones(QStringLiteral("Titulo=Modo Introducción Tiempos\r\nFormato=0,0,300,0\r\n"
                                             "Opciones=Modo en que introducir los tiempos"),
                              QStringList{kTiempoSexagesimal, kTiempoCentesimal, kTiempoMinutos}.join("\r\n"))
                .trimmed();
        if (elegido == kTiempoSexagesimal || elegido == kTiempoCentesimal || elegido == kTiempoMinutos)
            m_modo = elegido;
    }
    return m_modo;
}

// ---------------------------------------------------------------------------------------------
// Checks and fills

TComprobacionRuta TRutaAuxiliar::Comprobar(TTablaRuta Tabla, QVariantMap& Fila, const QVariantMap& Anterior,
                                           const QString& Campo)
{
    // Campo chooses between two uses. With a column name, the check belongs to leaving that field
    // and may also fill the fields that depend on it; with an empty Campo the whole row is checked
    // before posting, and the fills from an operation code, a process or an article are left out
    // so that they do not overwrite what the user changed after them. Headers are checked only as
    // a whole.
    TComprobacionRuta r;
    switch (Tabla) {
    case TTablaRuta::Cabecera:
        if (Campo.isEmpty())
            ComprobarCabecera(Fila, Anterior, r);
        break;
    case TTablaRuta::Operaciones:
        // The last column of the operations grid is left freely (the grid moves on from it).
        if (Campo != QLatin1String("OperacionPERT"))
            ComprobarOperacion(false, Fila, Anterior, Campo, r);
        break;
    case TTablaRuta::Alternativas: ComprobarOperacion(true, Fila, Anterior, Campo, r); break;
    case TTablaRuta::Componentes: ComprobarComponente(Fila, Anterior, Campo, r); break;
    }
    return r;
}

void TRutaAuxiliar::ComprobarCabecera(QVariantMap& Fila, const QVariantMap& Anterior, TComprobacionRuta& R)
{
    int oferta = 0, linea = 0;
    if (!LineaDeDocumento(TextoDocumentoVenta(Fila, "NumeroDocumento"), oferta, linea) ||
        !d->Existe(QStringLiteral("SELECT Linea FROM LOFERTA WHERE NumeroOferta = ? AND Linea = ?"), {oferta, linea}))
        R.Errores << QStringLiteral("¡La Línea de Oferta no existe!");
    // An empty article ends the check without an error of its own; there is then no code to look
    // up and no version to take.
    const QString tecleado = TextoDocumentoVenta(Fila, "CodigoArticulo").trimmed();
    if (tecleado.isEmpty())
        return;
    QString codigo;
    if (!d->almacen.ExisteCodigoArticulo(tecleado, codigo)) {
        R.Errores << QStringLiteral("¡El artículo no existe!");
        return;
    }
    // The row keeps the code the warehouse module answers, not the typed text, so that later
    // comparisons by article find the same code. The version is taken from the article for a new
    // header only: an edited one keeps the version it was made with.
    Fila.insert("CodigoArticulo", codigo);
    if (Anterior.isEmpty())
        Fila.insert("Version", ValorDocumentoVenta(d->Conexion(), "SELECT Version FROM ARTICULO WHERE Codigo = ?", {codigo}));
}

void TRutaAuxiliar::ComprobarOperacion(bool Alternativa, QVariantMap& Fila, const QVariantMap& Anterior,
                                       const QString& Campo, TComprobacionRuta& R)
{
    const auto pide = [&](const char* c) { return Campo.isEmpty() || Campo == QLatin1String(c); };
    // Set when an operation code has just filled the row. The process and the control plans then
    // came from the code and not from the user, so they are checked as well although the field
    // being left is CodigoOperacion.
    bool rellenada = false;
    const QString codigo = TextoDocumentoVenta(Fila, "CodigoOperacion").trimmed();
    if (pide("CodigoOperacion") && !codigo.isEmpty()) {
        const QVariantMap op =
            FilaDocumentoVenta(d->Conexion(), QStringLiteral("SELECT * FROM CODIGOOP WHERE Codigo = ?"), {codigo});
        if (op.isEmpty()) {
            R.Errores << QStringLiteral("¡No existe el código de operación!");
        } else if (!Campo.isEmpty() && Cambiado(Fila, Anterior, "CodigoOperacion")) {
            // Copied as the code holds them: the times are decimal hours already.
            for (const auto& [destino, origen] : kRellenoOperacion)
                if (!Alternativa || kRellenoAlternativa.contains(QLatin1String(destino)))
                    Fila.insert(QLatin1String(destino), CampoDocumentoVenta(op, QLatin1String(origen)));
            rellenada = true;
        }
    }
    // Has to follow the fill, because it reads the TipoOperacion and CodigoProceso just copied.
    // When it fills too, an internal operation ends with the process's TarifaCTS in Precio in
    // place of the price copied from the operation code; an external one keeps the copied price.
    if (pide("CodigoProceso") || rellenada)
        ComprobarProceso(Fila, !Campo.isEmpty() && (rellenada || Cambiado(Fila, Anterior, "CodigoProceso")), R);
    if (pide("CodigoGama") || rellenada)
        ComprobarCodigosMemo(Fila, "CodigoGama", "GCNTROL", QStringLiteral("¡No existe la Gama de Control %1!"), R);
    if (pide("CodigoUtillaje"))
        ComprobarCodigosMemo(Fila, "CodigoUtillaje", "UTILLAJE", QStringLiteral("¡No existe el Utillaje %1!"), R);
    // Operator 0 stands for none and is not looked up. The name found goes into the row for
    // showing only, since NombreOperario is not among the stored columns.
    const int operario = static_cast<int>(NumeroDocumentoVenta(Fila, "CodigoOperario"));
    if (pide("CodigoOperario") && operario != 0) {
        const QVariant nombre =
            ValorDocumentoVenta(d->Conexion(), QStringLiteral("SELECT Nombre FROM OPERARIO WHERE Codigo = ?"), {operario});
        if (nombre.isNull())
            R.Errores << QStringLiteral("¡ No existe el Operario !");
        else
            Fila.insert("NombreOperario", nombre);
    }
    if (!Alternativa && pide("NumeroOperacion") && !Anterior.isEmpty() && Cambiado(Fila, Anterior, "NumeroOperacion") &&
        d->Existe(QStringLiteral("SELECT Linea FROM OPERALT WHERE CodigoArticulo = ? AND CodigoRuta = ? AND "
                                 "NumeroOperacion = ?"),
                  {TextoDocumentoVenta(Anterior, "CodigoArticulo"), TextoDocumentoVenta(Anterior, "CodigoRuta"),
                   NumeroDocumentoVenta(Anterior, "NumeroOperacion")}))
        R.Errores << QStringLiteral("Hay Operaciones Alternativas asociadas. Debe eliminarlas antes de cambiar el "
                                   "Número de Operación.");
    ComprobarListas(ListasOperacion(), Fila, Campo, R);
}

// What CodigoProceso means depends on TipoOperacion: a PROCESO code for an internal operation, a
// supplier number for an external one. Other types are not looked up here; ComprobarListas refuses
// them when the whole row is checked. Rellenar is false in that whole-row check, so posting does
// not put the tariff back over a price the user typed.
void TRutaAuxiliar::ComprobarProceso(QVariantMap& Fila, bool Rellenar, TComprobacionRuta& R)
{
    const QString tipo = TextoDocumentoVenta(Fila, "TipoOperacion").trimmed();
    const QString proceso = TextoDocumentoVenta(Fila, "CodigoProceso").trimmed();
    if (tipo == QLatin1String("Interna")) {
        const QVariantMap p = FilaDocumentoVenta(
            d->Conexion(), QStringLiteral("SELECT Descripcion, TarifaCTS FROM PROCESO WHERE Codigo = ?"), {proceso});
        if (p.isEmpty()) {
            R.Errores << QStringLiteral("¡ No existe el Centro de Proceso !");
        } else {
            Fila.insert("DescripcionProceso", CampoDocumentoVenta(p, "Descripcion"));
            if (Rellenar)
                Fila.insert("Precio", NumeroDocumentoVenta(p, "TarifaCTS"));
        }
    } else if (tipo == QLatin1String("Externa")) {
        // A supplier code that is not an integer cannot exist in PROVEEDR, so it gets the same
        // message as an unknown supplier without a query.
        bool numero = false;
        const int proveedor = proceso.toInt(&numero);
        const QVariant nombre =
            numero ? ValorDocumentoVenta(d->Conexion(), QStringLiteral("SELECT Nombre FROM PROVEEDR WHERE Codigo = ?"),
                                         {proveedor})
                   : QVariant();
        if (nombre.isNull())
            R.Errores << QStringLiteral("¡ No existe el Proveedor !");
        else
            Fila.insert("DescripcionProceso", nombre);
    }
}

// The column holds one code per line. Runs of line breaks count as one separator and blank lines
// are skipped, so "G1\r\n\r\nG2" checks G1 and G2. Each unknown code adds its own message, and the
// user sees all of them at once.
void TRutaAuxiliar::ComprobarCodigosMemo(const QVariantMap& Fila, const char* Columna, const char* TablaCodigos,
                                         const QString& Mensaje, TComprobacionRuta& R)
{
    const QString sql = QStringLiteral("SELECT Codigo FROM %1 WHERE Codigo = ?").arg(QLatin1String(TablaCodigos));
    const QStringList lineas = TextoDocumentoVenta(Fila, Columna).split(QRegularExpression(QStringLiteral("[\r\n]+")));
    for (const QString& linea : lineas) {
        const QString codigo = linea.trimmed();
        if (!codigo.isEmpty() && !d->Existe(sql, {codigo}))
            R.Errores << Mensaje.arg(codigo);
    }
}

void TRutaAuxiliar::ComprobarComponente(QVariantMap& Fila, const QVariantMap& Anterior, const QString& Campo,
                                        TComprobacionRuta& R)
{
    const auto pide = [&](const char* c) { return Campo.isEmpty() || Campo == QLatin1String(c); };
    const QString tecleado = TextoDocumentoVenta(Fila, "CodigoComponente").trimmed();
    if (pide("CodigoComponente")) {
        QString codigo;
        // The existence of the component is looked up in both uses, but the fills, the error for
        // an empty code and the notice for an unknown one depend on rellena, so they come only
        // when the field is left with a new code. Posting a row with an unknown component is
        // allowed and does not repeat the notice.
        const bool existe = !tecleado.isEmpty() && d->almacen.ExisteCodigoArticulo(tecleado, codigo);
        const bool rellena = !Campo.isEmpty() && Cambiado(Fila, Anterior, "CodigoComponente");
        if (existe) {
            Fila.insert("CodigoComponente", codigo);
            if (rellena) {
                Fila.insert("Descripcion",
                            ValorDocumentoVenta(d->Conexion(), "SELECT Descripcion FROM ARTICULO WHERE Codigo = ?", {codigo}));
                Fila.insert("Precio", d->almacen.PrecioMedio(codigo).ADouble());
            }
        } else if (rellena && tecleado.isEmpty()) {
            R.Errores << QStringLiteral("Debe indicar el componente.");
        } else if (rellena) {
            // The article is made when the routing becomes a production routing.
            R.Avisos << QStringLiteral("No existe el Componente.\r\nSe creará automáticamente cuando la Ruta Auxiliar "
                                       "pase a Ruta.");
        }
    }
    // A component made with a routing of its own has it in the same document, under the
    // component's code as the article. This is the link RepararRutasOferta follows to decide which
    // routings a line still needs.
    const QString rutaComponente = TextoDocumentoVenta(Fila, "CodigoRutaComponente").trimmed();
    if (pide("CodigoRutaComponente") && !rutaComponente.isEmpty() &&
        !d->Existe(QStringLiteral("SELECT CodigoRuta FROM RUTAAUX WHERE NumeroDocumento = ? AND CodigoArticulo = ? AND "
                                  "CodigoRuta = ?"),
                   {TextoDocumentoVenta(Fila, "NumeroDocumento"), TextoDocumentoVenta(Fila, "CodigoComponente"),
                    rutaComponente}))
        R.Errores << QStringLiteral("¡ No existe la Ruta del Componente !");
    // Operation 0 means that no operation consumes the component, and it is accepted. It is also
    // what FilaNueva proposes in a routing without operations. Any other number must be an
    // operation of this same routing.
    const int operacion = static_cast<int>(NumeroDocumentoVenta(Fila, "NumeroOperacion"));
    if (pide("NumeroOperacion") && operacion != 0 &&
        !d->Existe(QStringLiteral("SELECT NumeroOperacion FROM OPERAUX WHERE NumeroDocumento = ? AND CodigoArticulo = ? "
                                  "AND CodigoRuta = ? AND NumeroOperacion = ?"),
                   {TextoDocumentoVenta(Fila, "NumeroDocumento"), TextoDocumentoVenta(Fila, "CodigoArticulo"),
                    TextoDocumentoVenta(Fila, "CodigoRuta"), operacion}))
        R.Errores << QStringLiteral("¡ No existe la Operacion !");
    // A price of 0 counts as not yet known and is asked of the hook, which is given the quantity
    // as well. It has to come before the amount below, which uses the price. A price already in
    // the row is left alone.
    if (pide("Cantidad") && NumeroDocumentoVenta(Fila, "Precio") == 0 && PrecioComponenteSegunTipo && !tecleado.isEmpty())
        Fila.insert("Precio", PrecioComponenteSegunTipo(TextoDocumentoVenta(Fila, "CodigoComponente"),
                                                        NumeroDocumentoVenta(Fila, "Cantidad")));
    // Does not look at Campo: whenever one of the three factors differs from the previous row, the
    // amount is worked out again, also after a fill above changed the price. When none differs,
    // the Importe in the row stays as it is.
    if (Cambiado(Fila, Anterior, "Cantidad") || Cambiado(Fila, Anterior, "Precio") ||
        Cambiado(Fila, Anterior, "PorcentajeMargen"))
        Fila.insert("Importe", ImporteComponente(NumeroDocumentoVenta(Fila, "Cantidad"), NumeroDocumentoVenta(Fila, "Precio"),
                                                 NumeroDocumentoVenta(Fila, "PorcentajeMargen")));
    ComprobarListas(ListasComponente(), Fila, Campo, R);
}

// ---------------------------------------------------------------------------------------------
// Rows

QVariantMap TRutaAuxiliar::FilaNueva(TTablaRuta Tabla, const QVariantMap& Cabecera, const QVariantMap& Operacion)
{
    // Builds the row in memory only; nothing is written and the proposed number is not reserved.
    // MAX over a routing without rows is null and reads as 0, so with an interval of 10 the first
    // operation gets 10 and the one after 30 gets 40.
    const TClaveRuta ruta = ClaveDeFila(Cabecera);
    const QVariantList clave = {ruta.NumeroDocumento, ruta.CodigoArticulo, ruta.CodigoRuta};
    const QString enRuta = QStringLiteral(" WHERE NumeroDocumento = ? AND CodigoArticulo = ? AND CodigoRuta = ?");
    QVariantMap f = {{"NumeroDocumento", ruta.NumeroDocumento},
                     {"CodigoArticulo", ruta.CodigoArticulo},
                     {"CodigoRuta", ruta.CodigoRuta}};
    switch (Tabla) {
    case TTablaRuta::Cabecera:
        f.insert("CantidadLote", 0.0);
        f.insert("Version", ValorDocumentoVenta(d->Conexion(), "SELECT Version FROM ARTICULO WHERE Codigo = ?",
                                                {ruta.CodigoArticulo}));
        f.insert("FechaAprobacion", QDateTime(Reloj::Hoy(), QTime(0, 0)));
        break;
    case TTablaRuta::Operaciones:
        f.insert("NumeroOperacion",
                 ValorDocumentoVenta(d->Conexion(), "SELECT MAX(NumeroOperacion) FROM OPERAUX" + enRuta, clave).toInt() +
                     d->IntervaloSecuencia());
        f.insert("TipoOperacion", QStringLiteral("Interna"));
        for (const char* c : {"UnidadTiempo", "OperacionCronometrada", "OperacionPERT"})
            f.insert(QLatin1String(c), TextoValor(d->ParametroProduccion(c)));
        break;
    case TTablaRuta::Alternativas:
        // An alternative begins as a copy of its operation, cut down to the columns OPALTAUX has,
        // so extra columns shown in the grid are not carried along. Linea is set after the copy
        // and counts from 1 within each operation.
        for (auto it = Operacion.constBegin(); it != Operacion.constEnd(); ++it)
            if (ColumnasAlternativa().contains(it.key(), Qt::CaseInsensitive))
                f.insert(it.key(), it.value());
        f.insert("Linea", ValorDocumentoVenta(d->Conexion(),
                                              "SELECT MAX(Linea) FROM OPALTAUX" + enRuta + " AND NumeroOperacion = ?",
                                              clave + QVariantList{NumeroDocumentoVenta(Operacion, "NumeroOperacion")})
                                  .toInt() +
                              1);
        break;
    case TTablaRuta::Componentes:
        f.insert("NumeroSecuencia",
                 ValorDocumentoVenta(d->Conexion(), "SELECT MAX(NumeroSecuencia) FROM COMPOAUX" + enRuta, clave).toInt() +
                     d->IntervaloSecuencia());
        f.insert("Tipo", QStringLiteral("Pieza"));
        f.insert("ComponenteVariable", QStringLiteral("NO"));
        f.insert("DescuentoManual", TextoValor(d->ParametroProduccion("DescuentoManual")));
        f.insert("Cantidad", 1.0);
        // Proposes the first operation of the routing as the consuming one. Without operations MIN
        // is null, the value becomes 0 and the component belongs to none, which
        // ComprobarComponente accepts.
        f.insert("NumeroOperacion",
                 ValorDocumentoVenta(d->Conexion(), "SELECT MIN(NumeroOperacion) FROM OPERAUX" + enRuta, clave).toInt());
        break;
    }
    return f;
}

// NumeroOperacion narrows the rows only for alternatives; for the other tables it is ignored. The
// order is that of the key columns.
QList<QVariantMap> TRutaAuxiliar::Filas(TTablaRuta Tabla, const TClaveRuta& Ruta, int NumeroOperacion)
{
    const QStringList clave = ColumnasClave(Tabla);
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE NumeroDocumento = ? AND CodigoArticulo = ? AND CodigoRuta = ?")
                      .arg(NombreTabla(Tabla));
    QVariantList valores = {Ruta.NumeroDocumento, Ruta.CodigoArticulo, Ruta.CodigoRuta};
    if (Tabla == TTablaRuta::Alternativas) {
        sql += QStringLiteral(" AND NumeroOperacion = ?");
        valores << NumeroOperacion;
    }
    // Read for showing: a failing read shows no rows.
    try {
        return TodasFilasDocumentoVenta(d->Conexion(), sql + QStringLiteral(" ORDER BY ") + clave.join(','), valores);
    } catch (const std::exception&) {
        return {};
    }
}

// A document can have several routings: those of the line's article and those of components made
// with a routing of their own. A failed read also answers an empty list, so an empty list is no
// proof that the document has no routing.
QList<QVariantMap> TRutaAuxiliar::Cabeceras(const QString& NumeroDocumento)
{
    try {
        return TodasFilasDocumentoVenta(
            d->Conexion(),
            QStringLiteral("SELECT * FROM RUTAAUX WHERE NumeroDocumento = ? ORDER BY CodigoArticulo, CodigoRuta"),
            {NumeroDocumento});
    } catch (const std::exception&) {
        return {};
    }
}

bool TRutaAuxiliar::Grabar(TTablaRuta Tabla, QVariantMap& Fila, const QVariantMap& Anterior, QString& Error,
                           QStringList* Avisos)
{
    // Fila may change here: codes are replaced by those found, and amounts are worked out before
    // writing. The caller should show the row again after posting. Notices are handed over even
    // when errors stop the post; they do not stop it themselves.
    const TComprobacionRuta r = Comprobar(Tabla, Fila, Anterior, {});
    if (Avisos)
        *Avisos << r.Avisos;
    if (!r.Valida()) {
        Error = r.Errores.join(QStringLiteral("\r\n"));
        return false;
    }
    return EnTransaccionDocumentoVenta(d->db, Error, [&] { return GrabarEnTransaccion(Tabla, Fila, Anterior); });
}

void TRutaAuxiliar::AsegurarCabecera(const TClaveRuta& Ruta)
{
    // A detail row can be posted before its header exists. The header is then made first, in the
    // same transaction, so a detail that fails to be written does not leave an empty routing
    // behind.
    if (d->Existe(QStringLiteral("SELECT CodigoRuta FROM RUTAAUX WHERE NumeroDocumento = ? AND CodigoArticulo = ? AND "
                                 "CodigoRuta = ?"),
                  {Ruta.NumeroDocumento, Ruta.CodigoArticulo, Ruta.CodigoRuta}))
        return;
    d->Ejecutar(QStringLiteral("INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, FechaAprobacion, "
                               "CantidadLote) VALUES (?, ?, ?, ?, 0)"),
                {Ruta.NumeroDocumento, Ruta.CodigoArticulo, Ruta.CodigoRuta, QDateTime(Reloj::Hoy(), QTime(0, 0))});
}

// Must run inside the transaction opened by Grabar, because it may write several tables. It
// reports failure by throwing, never by answering false. An empty Anterior takes the insert path,
// which returns early; everything after it deals with an edited row.
bool TRutaAuxiliar::GrabarEnTransaccion(TTablaRuta Tabla, QVariantMap& Fila, const QVariantMap& Anterior)
{
    const QString tabla = NombreTabla(Tabla);
    const QStringList clave = ColumnasClave(Tabla);
    QString error;
    if (Anterior.isEmpty()) {
        if (Tabla != TTablaRuta::Cabecera)
            AsegurarCabecera(ClaveDeFila(Fila));
        Paso("fila");
        if (!EscribirFilaDocumentoVenta(d->Conexion(), tabla, Columnas(Tabla), clave, Fila, true, error))
            throw std::runtime_error(error.toStdString());
        return true;
    }
    const TClaveRuta ruta = ClaveDeFila(Anterior);
    if (Tabla == TTablaRuta::Cabecera && Cambiado(Fila, Anterior, "CodigoRuta")) {
        for (const char* t : {"OPERAUX", "COMPOAUX", "OPALTAUX"})
            d->Ejecutar(QStringLiteral("UPDATE %1 SET CodigoRuta = ? WHERE NumeroDocumento = ?").arg(QLatin1String(t)),
                        {TextoDocumentoVenta(Fila, "CodigoRuta"), ruta.NumeroDocumento});
        Paso("detalles");
    }
    if (Tabla == TTablaRuta::Operaciones && Cambiado(Fila, Anterior, "NumeroOperacion")) {
        // The alternatives belong to their operation: they follow it to its new number.
        d->Ejecutar(QStringLiteral("UPDATE OPALTAUX SET NumeroOperacion = ? WHERE NumeroDocumento = ? AND "
                                   "CodigoArticulo = ? AND CodigoRuta = ? AND NumeroOperacion = ?"),
                    {NumeroDocumentoVenta(Fila, "NumeroOperacion"), ruta.NumeroDocumento, ruta.CodigoArticulo,
                     ruta.CodigoRuta, NumeroDocumentoVenta(Anterior, "NumeroOperacion")});
        Paso("alternativas");
    }
    // The key may have changed: the row is found by its old key.
    QStringList columnas;
    // Only columns with a valid value enter the SET, so a row that lacks some of the table's
    // columns leaves those as they are stored.
    QVariantList valores;
    for (const QString& c : Columnas(Tabla)) {
        const QVariant v = CampoDocumentoVenta(Fila, c);
        if (v.isValid()) {
            columnas << c;
            valores << v;
        }
    }
    // The columns A and B give "A = ?, B = ?" before the WHERE. The values follow the same order:
    // first the new ones, then the previous key. Taking the key from Fila would miss the row when
    // the user has renumbered it.
    d->Ejecutar(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3")
                    .arg(tabla, columnas.join(QStringLiteral(" = ?, ")), CondicionClave(clave)),
                valores + ValoresClave(Anterior, clave));
    Paso("fila");
    return true;
}

bool TRutaAuxiliar::Eliminar(TTablaRuta Tabla, const QVariantMap& Fila, QString& Error)
{
    const TClaveRuta ruta = ClaveDeFila(Fila);
    const QVariantList enRuta = {ruta.NumeroDocumento, ruta.CodigoArticulo, ruta.CodigoRuta};
    const QString condicionRuta = QStringLiteral(" WHERE NumeroDocumento = ? AND CodigoArticulo = ? AND CodigoRuta = ?");
    return EnTransaccionDocumentoVenta(d->db, Error, [&] {
        // Dependent rows go before the row they belong to, and all in one transaction, so a
        // failure half way leaves the routing whole. A header takes the operations, components and
        // alternatives of its routing with it; an operation takes its alternatives.
        if (Tabla == TTablaRuta::Cabecera) {
            for (const char* t : {"OPERAUX", "COMPOAUX", "OPALTAUX"}) {
                d->Ejecutar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)) + condicionRuta, enRuta);
                Paso(t);
            }
            d->Ejecutar(QStringLiteral("DELETE FROM MARGNAUX WHERE NumeroDocumento = ?"), {ruta.NumeroDocumento});
            Paso("MARGNAUX");
        } else if (Tabla == TTablaRuta::Operaciones) {
            d->Ejecutar(QStringLiteral("DELETE FROM OPALTAUX") + condicionRuta + QStringLiteral(" AND NumeroOperacion = ?"),
                        enRuta + QVariantList{NumeroDocumentoVenta(Fila, "NumeroOperacion")});
            Paso("OPALTAUX");
        }
        const QStringList clave = ColumnasClave(Tabla);
        d->Ejecutar(QStringLiteral("DELETE FROM %1 WHERE %2").arg(NombreTabla(Tabla), CondicionClave(clave)),
                    ValoresClave(Fila, clave));
        Paso("fila");
        return true;
    });
}

// ---------------------------------------------------------------------------------------------
// Copy and paste

QStringList TRutaAuxiliar::Pegar(TTablaRuta Tabla, const TClaveRuta& Origen, const TClaveRuta& Destino,
                                 const QString& Mensaje)
{
    // Names the failed row in the message. Alternatives are named by their operation's number, not
    // by their Linea.
    const QString numero = Tabla == TTablaRuta::Componentes ? QStringLiteral("NumeroSecuencia")
                                                             : QStringLiteral("NumeroOperacion");
    QList<QVariantMap> filas;
    try {
        filas = TodasFilasDocumentoVenta(
            d->Conexion(),
            QStringLiteral("SELECT * FROM %1 WHERE NumeroDocumento = ? AND CodigoArticulo = ? AND CodigoRuta = ? ORDER BY %2")
                .arg(NombreTabla(Tabla), ColumnasClave(Tabla).join(',')),
            {Origen.NumeroDocumento, Origen.CodigoArticulo, Origen.CodigoRuta});
    } catch (const std::exception& e) {
        return {QString::fromUtf8(e.what())};
    }
    QStringList mensajes;
    // Taken by value, since each row is rewritten with the destination's key. Only document,
    // article and route change: operation and sequence numbers are kept, so a number already in
    // use in the destination is not moved to a free one.
    for (QVariantMap fila : filas) {
        fila.insert("NumeroDocumento", Destino.NumeroDocumento);
        fila.insert("CodigoArticulo", Destino.CodigoArticulo);
        fila.insert("CodigoRuta", Destino.CodigoRuta);
        // Each row on its own: one that cannot be written leaves the others.
        QString error;
        // Rows are inserted directly, without Comprobar or AsegurarCabecera: no messages about
        // codes appear and no header is made, so the destination routing should have its header
        // already.
        if (!EscribirFilaDocumentoVenta(d->Conexion(), NombreTabla(Tabla), Columnas(Tabla), ColumnasClave(Tabla), fila, true,
                                        error))
            mensajes << Mensaje.arg(TextoDocumentoVenta(fila, numero).trimmed());
    }
    return mensajes;
}

QStringList TRutaAuxiliar::PegarOperaciones(const TClaveRuta& Origen, const TClaveRuta& Destino)
{
    // Alternatives need a copy of their own because they live in another table. They keep the
    // number of their operation and so belong to the pasted one. The messages of both copies are
    // joined, the operations' first.
    return Pegar(TTablaRuta::Operaciones, Origen, Destino,
                 QStringLiteral("¡Se ha producido un error al grabar la operación %1!")) +
           Pegar(TTablaRuta::Alternativas, Origen, Destino,
                 QStringLiteral("¡Se ha producido un error al grabar la operación alternativa %1!"));
}

QStringList TRutaAuxiliar::PegarComponentes(const TClaveRuta& Origen, const TClaveRuta& Destino)
{
    // The consuming operation is copied as a number and points to the operation with that number
    // in the destination. A component's own route is copied as a code only; the routing it names
    // is not copied with it.
    return Pegar(TTablaRuta::Componentes, Origen, Destino,
                 QStringLiteral("¡Se ha producido un error al grabar la secuencia %1!"));
}

// ---------------------------------------------------------------------------------------------
// Upkeep

namespace
{

// A routing of a document: document, article and route as trimmed texts, joined by a
// separator no code holds.
using TRutaDocumento = QString;
const QChar kSeparadorRuta(0x1f);

// The text serves as a set key and is taken apart again with split, which keeps empty parts:
// document "120/2", article "A1" and an empty route give back three parts, the last one empty.
// Callers rely on this when they read p[0], p[1] and p[2].
TRutaDocumento RutaDocumento(const QVariant& Documento, const QVariant& Articulo, const QVariant& Ruta)
{
    return TextoValor(Documento).trimmed() + kSeparadorRuta + TextoValor(Articulo).trimmed() + kSeparadorRuta +
           TextoValor(Ruta).trimmed();
}

// What the upkeep needs of a quote line: the article decides which routings stay, and the version
// goes into a header that has to be made again.
struct TLineaRuta
{
    QString Articulo;
    QVariant Version;
};

} // namespace

bool TRutaAuxiliar::RutasOfertaEnOrden(int NumeroOferta)
{
    // One statement that answers no rows for a quote in step, the usual case, so that showing it
    // reads no routing row. The quote's lines and the routing keys of its four tables, compared
    // as the upkeep compares them (trimmed, case by case), are grouped by document and article:
    // a group of routing rows is in order when a line of that document and article is in it and
    // each of its routes has a header. The keys are cast to unbounded text (a bounded cast is a
    // further substring per value on SQLite; the columns are no longer than their bounds).
    const QString condicion = TLineasOferta::CondicionDocumentosOferta(QStringLiteral("NumeroDocumento"));
    const QVariantList valores = TLineasOferta::ValoresDocumentosOferta(NumeroOferta);
    const QString clave = QStringLiteral(
        " UNION ALL SELECT COALESCE(TRIM(CAST(NumeroDocumento AS TEXT)), '') AS D, "
        "COALESCE(TRIM(CAST(CodigoArticulo AS TEXT)), '') AS A, "
        "COALESCE(TRIM(CAST(CodigoRuta AS TEXT)), '') AS R, %1 AS C, 0 AS L FROM %2 WHERE ") + condicion;
    // The line rows carry a null route, so COUNT(R) > 0 leaves out lines without a routing. Each
    // use of clave has its placeholders filled before the texts are joined; the two that remain
    // are the selected value and the last part of the HAVING, which the two queries below fill
    // differently.
    const QString grupos =
        QStringLiteral("SELECT %1 FROM (SELECT ? || CAST(Linea AS TEXT) AS D, "
                       "COALESCE(TRIM(CAST(CodigoArticulo AS TEXT)), '') AS A, NULL AS R, 0 AS C, 1 AS L "
                       "FROM LOFERTA WHERE NumeroOferta = ?") +
        clave.arg("1", "RUTAAUX") + clave.arg("0", "OPERAUX") + clave.arg("0", "OPALTAUX") + clave.arg("0", "COMPOAUX") +
        QStringLiteral(") K GROUP BY D, A HAVING COUNT(R) > 0 AND (MAX(L) = 0 OR %2)");
    const QVariantList parametros = QVariantList{QString::number(NumeroOferta) + QLatin1Char('/'), NumeroOferta} +
                                    valores + valores + valores + valores;
    // A group of one route, the usual case, is in order when a header is among its rows, which
    // needs no distinct counts (two sets built per group); only when every group it answers has
    // several routes are they counted.
    const TSqlResult r = d->Conexion().Execute(
        grupos.arg(QStringLiteral("CASE WHEN MAX(L) = 0 OR MAX(C) = 0 THEN 1 ELSE 0 END"),
                   QStringLiteral("MAX(C) = 0 OR MIN(R) <> MAX(R)")),
        parametros);
    // False means that a closer look is needed, not that something is wrong. After a failed read
    // the caller goes on to its own full read, which reports the error if it fails too.
    if (!r.ok)
        return false;
    // A 1 settles the answer: the group has no line of its article or no header at all. The
    // routing of a component falls here too, as its article is not the line's, so a quote with
    // such routings goes through the full calculation. A 0 marks a group with several routes that
    // still have to be counted.
    for (const auto& f : r.rows)
        if (f.value(0).toInt() != 0)
            return false;
    if (r.rows.isEmpty())
        return true;
    // With routes R1 and R2 and a header for R1 only, there are 2 distinct routes against 1 with a
    // header, so the group is answered and the quote is not in order. With both headers it is 2
    // against 2 and no row comes back.
    const TSqlResult varias = d->Conexion().Execute(
        grupos.arg(QStringLiteral("D"),
                   QStringLiteral("COUNT(DISTINCT R) <> COUNT(DISTINCT CASE WHEN C = 1 THEN R END)")),
        parametros);
    return varias.ok && varias.rows.isEmpty();
}

// Answers true both when nothing had to change and when the changes were written; Cambios tells
// the two apart. After a false answer Cambios has no meaning, because the work may have set it
// before failing.
bool TRutaAuxiliar::RepararRutasOferta(int NumeroOferta, bool& Cambios, QString& Error)
{
    // Worked out first outside a transaction (showing a quote in step costs one read); only a
    // quote that needs changes is worked out again and written in one transaction.
    const auto trabajo = [&](bool Aplicar) {
        const QString prefijo = QString::number(NumeroOferta) + QLatin1Char('/');
        // The lines and the routing keys of every table of the quote's documents, in one
        // statement; LIKE narrows, the exact prefix decides (quote 7 is not quote 70). The
        // server's case-folding texts fold both sides of every comparison, which cost several
        // times the whole read: the keys come as they stand, one per row (the sets below make
        // them unique, not DISTINCT), and the prefix, digits and a slash, is matched as plain text.
        const QString condicion = TLineasOferta::CondicionDocumentosOferta(QStringLiteral("NumeroDocumento"));
        const QVariantList valores = TLineasOferta::ValoresDocumentosOferta(NumeroOferta);
        const QString documentos =
            QStringLiteral(" SELECT '%1', 0, NumeroDocumento, CodigoArticulo, CodigoRuta, NULL, NULL FROM %2 WHERE ") +
            condicion;
        // The parts of the union share seven positions: kind, line, document, article, route,
        // component and the component's route. A quote line has its Version in the fifth position,
        // where the routing rows have their route, so f[4] must be read according to the kind in
        // f[0].
        const TSqlResult r = d->Conexion().Execute(
            QStringLiteral("SELECT 'L', Linea, NULL, CodigoArticulo, Version, NULL, NULL FROM LOFERTA "
                           "WHERE NumeroOferta = ? UNION ALL") +
                documentos.arg("R", "RUTAAUX") + QStringLiteral(" UNION ALL") + documentos.arg("O", "OPERAUX") +
                QStringLiteral(" UNION ALL") + documentos.arg("A", "OPALTAUX") +
                QStringLiteral(" UNION ALL SELECT 'C', 0, NumeroDocumento, CodigoArticulo, CodigoRuta, "
                               "CodigoComponente, CodigoRutaComponente FROM COMPOAUX WHERE ") +
                condicion,
            QVariantList{NumeroOferta} + valores + valores + valores + valores);
        if (!r.ok)
            throw std::runtime_error(r.error.toStdString());
        QHash<QString, TLineaRuta> lineas;
        // The first set holds the routes with a header, the second those with rows in any of the
        // other three tables, and the third both together. A route in the second and not in the
        // first has lost its header.
        QSet<TRutaDocumento> cabeceras, detalles, todas;
        QSet<TRutaDocumento> vistos;  // the component rows already taken
        QList<QVariantList> componentes; // document, article, route, component, its route
        for (const auto& f : r.rows) {
            const QString tipo = f[0].toString();
            if (tipo == QLatin1String("L")) {
                lineas.insert(prefijo + QString::number(f[1].toInt()), {TextoValor(f[3]).trimmed(), f[4]});
                continue;
            }
            if (!TextoValor(f[2]).trimmed().startsWith(prefijo))
                continue;
            const TRutaDocumento ruta = RutaDocumento(f[2], f[3], f[4]);
            (tipo == QLatin1String("R") ? cabeceras : detalles) << ruta;
            todas << ruta;
            if (tipo != QLatin1String("C"))
                continue;
            const TRutaDocumento componente = ruta + kSeparadorRuta + RutaDocumento(f[2], f[5], f[6]);
            if (!vistos.contains(componente)) {
                vistos << componente;
                componentes << QVariantList{f[2], f[3], f[4], f[5], f[6]};
            }
        }
        const auto clave = [](const QVariantList& f) { return RutaDocumento(f[0], f[1], f[2]); };
        // What a line keeps: its article's routings, then every routing a kept one names as a
        // component's, until nothing more is named.
        QSet<TRutaDocumento> conservadas;
        // The starting point is the routings whose document is a line of the quote and whose
        // article is the one the line has now. Routings of a deleted line, or of an article the
        // line no longer has, do not enter here.
        for (const TRutaDocumento& r : std::as_const(todas)) {
            const QStringList p = r.split(kSeparadorRuta);
            const auto it = lineas.constFind(p[0]);
            if (it != lineas.constEnd() && it->Articulo == p[1])
                conservadas << r;
        }
        // If the line's article A has component B with route R2, the routing B/R2 is kept; if that
        // one names C with route R3, C/R3 is kept as well. Rows come in no useful order, so the
        // list is gone through again until a pass adds nothing. It ends even when routings name
        // each other, because the set only grows and holds nothing outside todas.
        for (bool mas = true; mas;) {
            mas = false;
            for (const auto& f : componentes) {
                const TRutaDocumento nombrada = RutaDocumento(f[0], f[3], f[4]);
                if (conservadas.contains(clave(f)) && todas.contains(nombrada) && !conservadas.contains(nombrada)) {
                    conservadas << nombrada;
                    mas = true;
                }
            }
        }
        // What no line reaches is removed from the four tables together. Cambios is set in the
        // trial pass too, where nothing is deleted: that is how the first pass tells that a second
        // one is needed.
        for (const TRutaDocumento& r : std::as_const(todas)) {
            if (conservadas.contains(r))
                continue;
            const QStringList p = r.split(kSeparadorRuta);
            for (const char* t : {"RUTAAUX", "OPERAUX", "COMPOAUX", "OPALTAUX"})
                if (Aplicar)
                    d->Ejecutar(QStringLiteral("DELETE FROM %1 WHERE NumeroDocumento = ? AND CodigoArticulo = ? AND "
                                               "CodigoRuta = ?")
                                    .arg(QLatin1String(t)),
                                {p[0], p[1], p[2]});
            Cambios = true;
        }
        if (Aplicar)
            Paso("huerfanas");
        // A line's routing rows without their header get it back.
        for (const TRutaDocumento& r : std::as_const(detalles)) {
            // The set still includes the routes removed above, but the test on the article keeps
            // them from getting a header: a route of the line's own article is never removed. The
            // new header takes the line's version and today's date.
            const QStringList p = r.split(kSeparadorRuta);
            const auto it = lineas.constFind(p[0]);
            if (cabeceras.contains(r) || it == lineas.constEnd() || it->Articulo != p[1])
                continue;
            if (Aplicar)
                d->Ejecutar(QStringLiteral("INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, Version, "
                                           "FechaAprobacion, CantidadLote) VALUES (?, ?, ?, ?, ?, 0)"),
                            {p[0], p[1], p[2], it->Version, QDateTime(Reloj::Hoy(), QTime(0, 0))});
            cabeceras << r;
            Cambios = true;
        }
        if (Aplicar)
            Paso("cabeceras");
        return true;
    };
    Cambios = false;
    if (RutasOfertaEnOrden(NumeroOferta))
        return true;
    try {
        // The trial pass runs outside EnTransaccionDocumentoVenta, so its exceptions have to be
        // turned into Error here.
        trabajo(false);
    } catch (const std::exception& e) {
        Error = QString::fromUtf8(e.what());
        return false;
    }
    if (!Cambios)
        return true;
    // Reset because the second pass reads everything again inside the transaction. The data may
    // have changed since the trial, and Cambios must tell what this pass did, not what the first
    // one expected.
    Cambios = false;
    return EnTransaccionDocumentoVenta(d->db, Error, [&] { return trabajo(true); });
}
