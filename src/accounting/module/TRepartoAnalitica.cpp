// The proposal of an analytic or cost-centre distribution and the checks of its rows.
#include "accounting/module/TRepartoAnalitica.h"

#include "accounting/module/TMDContabilidad.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"

namespace
{
// Differences below this are no difference between the rows and the line's amount.
const TImporte kTolerancia = TImporte::DeMillonesimas(10);
} // namespace

// Keeps a reference to Modulo, which must outlive this object, and fixes the mode: no method here
// changes m_cc afterwards.
TRepartoAnalitica::TRepartoAnalitica(TMDContabilidad& Modulo, bool CentrosCoste) : m_modulo(Modulo), m_cc(CentrosCoste)
{
}

// The first row of an account wins: a later one is dropped whole and its amount is not merged.
// Rows of 60 and then 40 for the same CuentaAnalitica leave one row of 60.
bool TRepartoAnalitica::Agregar(const TFilaReparto& Fila)
{
    for (const TFilaReparto& f : std::as_const(Filas))
        if (f.CuentaAnalitica == Fila.CuentaAnalitica)
            return false;
    Filas << Fila;
    return true;
}

// Walks Filas and not Seleccion, so the rows come out in grid order and an index that is repeated
// or out of range has no effect: Seleccion {2, 0} gives rows 0 and 2.
QList<TFilaReparto> TRepartoAnalitica::FilasUsadas() const
{
    if (Seleccion.isEmpty())
        return Filas;
    QList<TFilaReparto> usadas;
    for (int i = 0; i < Filas.size(); ++i)
        if (Seleccion.contains(i))
            usadas << Filas[i];
    return usadas;
}

// Adds the whole of Filas, selected or not, so SumaCuadra and ImportePendiente measure all the
// rows against ImporteOrigen.
TImporte TRepartoAnalitica::Suma() const
{
    TImporte suma;
    for (const TFilaReparto& f : Filas)
        suma += f.Importe;
    return suma;
}

bool TRepartoAnalitica::SumaCuadra() const
{
    return (Suma() - ImporteOrigen).Abs() <= kTolerancia;
}

// Stops at zero when the rows already exceed the line: of 100, rows of 70 leave 30, and rows of
// 120 leave 0 and not -20.
TImporte TRepartoAnalitica::ImportePendiente() const
{
    const TImporte suma = Suma();
    return ImporteOrigen > suma ? ImporteOrigen - suma : TImporte();
}

// Appends to Filas without clearing it, so both callers empty the list first. Each percentage is
// rounded on its own: three rules of 33.33 % on 100.00 give 99.99 together. InicializaDatosCC puts
// such a difference on a row; InicializaDatos leaves the rows of the rules as they come out here.
void TRepartoAnalitica::AgregarReglas()
{
    const TSqlResult r = m_modulo.Conexion().Execute(
        QStringLiteral("SELECT CuentaAnalitica, Porcentaje, ImporteFijo, Tipo, CuentaRefleja FROM ") +
            m_modulo.Tabla(QStringLiteral("ANALITIC")) + QStringLiteral(" WHERE CodigoCuenta = ? ORDER BY CuentaAnalitica"),
        {CodigoCuenta});
    // A failed statement ends like an account without rules: no row is added and no error reaches
    // the caller.
    if (!r.ok)
        return;
    for (const auto& regla : r.rows) {
        TFilaReparto f;
        f.CuentaAnalitica = TextoValorRecortado(regla[0]);
        const TImporte porcentaje = TImporte::DeVariant(regla[1]);
        // A rule without a percentage gives its fixed amount as it stands.
        f.Importe = porcentaje.EsCero() ? TImporte::DeVariant(regla[2])
                                        : ImporteOrigen.Porcentaje(porcentaje).Redondeado(TModuloDatos::DecimalesMonedaBase);
        const QString tipo = TextoValorRecortado(regla[3]);
        // An empty kind in the rule keeps the "Directo" that TFilaReparto starts with; ValidarFila
        // would refuse an empty one.
        if (!tipo.isEmpty())
            f.Tipo = tipo;
        f.CuentaRefleja = TextoValorRecortado(regla[4]);
        Agregar(f);
    }
}

// Goes from the document number to its register row, from there to the journal entry, and from
// that entry's lines to the linked analytic entry. Ejercicio may already be written when the
// result is 0, so it has a meaning only beside a non-zero result.
int TRepartoAnalitica::AsientoAnaliticoDocumento(int& Ejercicio) const
{
    const int barra = NumeroDocumento.indexOf(QLatin1Char('/'));
    if (barra < 0)
        return 0;
    bool okE = false, okN = false;
    Ejercicio = NumeroDocumento.left(barra).trimmed().toInt(&okE);
    const int numero = NumeroDocumento.mid(barra + 1).trimmed().toInt(&okN);
    // Both halves must be numbers: "2024/15" gives exercise 2024 and number 15, while "2024/A"
    // ends here with 0.
    if (!okE || !okN)
        return 0;
    TSqlConnection& c = m_modulo.Conexion();
    // The register of the line's side first; the other one when that row is another account's.
    auto registro = [&](const QString& tabla, QVariant& asiento) {
        const TSqlResult r = c.Execute(QStringLiteral("SELECT NumeroAsiento, CodigoCuenta FROM ") + m_modulo.Tabla(tabla) +
                                           QStringLiteral(" WHERE Ejercicio = ? AND NumeroDocumento = ?"),
                                       {Ejercicio, numero});
        // The three answers matter: -1 for no row or a failed statement, 0 for a row of another
        // account, 1 for a row of CodigoCuenta. Only 0 sends the search on to the other register;
        // -1 ends it.
        if (!r.ok || r.rows.isEmpty())
            return -1;
        asiento = r.rows[0][0];
        return TextoValorRecortado(r.rows[0][1]) == CodigoCuenta ? 1 : 0;
    };
    const QString propio = EsDelDebe ? QStringLiteral("RECIBIDA") : QStringLiteral("EMITIDA");
    const QString otro = EsDelDebe ? QStringLiteral("EMITIDA") : QStringLiteral("RECIBIDA");
    QVariant asiento;
    int hallado = registro(propio, asiento);
    if (hallado == 0)
        hallado = registro(otro, asiento);
    if (hallado != 1)
        return 0;
    const TSqlResult lineas = c.Execute(QStringLiteral("SELECT Destino FROM ") + m_modulo.Tabla(QStringLiteral("APUNTE")) +
                                            QStringLiteral(" WHERE Ejercicio = ? AND NumeroAsiento = ? AND CodigoCuenta = ? "
                                                           "ORDER BY NumeroApunte"),
                                        {Ejercicio, asiento, CodigoCuenta});
    if (!lineas.ok)
        return 0;
    // The entry can hold several lines of the account; the first in NumeroApunte order whose
    // Destino gives a non-zero entry number decides.
    for (const auto& l : lineas.rows)
        if (const int s = TMDContabilidad::AsientoEnlazado(TextoValorRecortado(l[0])))
            return s;
    return 0;
}

// Starts from empty rows and selection, as the old indexes would point at other rows. Only the
// type "Documento" looks for an earlier entry; any other type, or a document without such an
// entry, gets the account's rules.
void TRepartoAnalitica::InicializaDatos()
{
    Filas.clear();
    Seleccion.clear();
    int ejercicio = 0;
    const int analitico = TipoRepartoAnalitica == QLatin1String("Documento") ? AsientoAnaliticoDocumento(ejercicio) : 0;
    if (TipoRepartoAnalitica == QLatin1String("Manual") || analitico == 0) {
        AgregarReglas();
        return;
    }
    TSqlConnection& c = m_modulo.Conexion();
    const TSqlResult lineas = c.Execute(QStringLiteral("SELECT CodigoCuenta, ImporteDebe, ImporteHaber FROM ") +
                                            m_modulo.Tabla(QStringLiteral("APUNTE")) +
                                            QStringLiteral(" WHERE Ejercicio = ? AND NumeroAsiento = ? ORDER BY NumeroApunte"),
                                        {ejercicio, analitico});
    // From here on there is no return to the rules: if the lines of the earlier entry cannot be
    // read, the proposal stays empty.
    if (!lineas.ok)
        return;
    const QString reglas = QStringLiteral("SELECT Tipo, CuentaRefleja FROM ") + m_modulo.Tabla(QStringLiteral("ANALITIC")) +
                           QStringLiteral(" WHERE CodigoCuenta = ? AND CuentaAnalitica = ?");
    for (const auto& l : lineas.rows) {
        TFilaReparto f;
        f.CuentaAnalitica = TextoValorRecortado(l[0]);
        const TImporte debe = TImporte::DeVariant(l[1]), haber = TImporte::DeVariant(l[2]);
        // Adding both sides yields the amount whichever of the two columns holds it.
        f.Importe = debe + haber;
        // The rule supplies just the kind and the mirror account here; the amount keeps coming
        // from the earlier entry, whatever percentage the rule has.
        const TSqlResult regla = c.Execute(reglas, {CodigoCuenta, f.CuentaAnalitica});
        if (regla.ok && !regla.rows.isEmpty()) {
            const QString tipo = TextoValorRecortado(regla.rows[0][0]);
            if (!tipo.isEmpty())
                f.Tipo = tipo;
            f.CuentaRefleja = TextoValorRecortado(regla.rows[0][1]);
        } else if (!((EsDelDebe && haber > TImporte()) || (!EsDelDebe && debe >= TImporte()))) {
            continue;
        }
        Agregar(f);
    }
    // The earlier entry's shares scaled to this line; the rounding residue goes to the largest
    // row, so that the rows add up to the line.
    const TImporte total = Suma();
    if (Filas.isEmpty())
        return;
    const int decimales = TModuloDatos::DecimalesMonedaBase;
    int mayor = 0;
    for (int i = 0; i < Filas.size(); ++i) {
        // The total was taken before this loop because the loop overwrites the amounts it is made
        // of. Shares of 60 and 40 on a line of 50 become 30 and 20. A total of zero would divide
        // by zero, so those rows get 0.
        Filas[i].Importe = total.EsCero() ? TImporte() : (Filas[i].Importe * ImporteOrigen / total).Redondeado(decimales);
        if (Filas[i].Importe.Abs() > Filas[mayor].Importe.Abs())
            mayor = i;
    }
    // With two decimals, three equal shares of 100 become 33.33 each, 99.99 in all, and the
    // missing 0.01 makes the first one 33.34: the strict comparison above keeps the earliest of
    // equal rows.
    if (!total.EsCero())
        Filas[mayor].Importe += ImporteOrigen.Redondeado(decimales) - Suma();
}

// Takes no account of TipoRepartoAnalitica: cost centres have no proposal by document. Rules that
// cover 80 of 100 put the other 20 on the first row; without any rule the list stays empty.
void TRepartoAnalitica::InicializaDatosCC()
{
    Filas.clear();
    Seleccion.clear();
    AgregarReglas();
    if (!Filas.isEmpty() && !SumaCuadra())
        Filas[0].Importe += ImporteOrigen - Suma();
}

// Columna, Tabla and Clave are joined into the statement as text, so callers must pass fixed
// names; Codigo alone is bound as a parameter. A failed statement gives null just like a missing
// row, and the two existence checks then answer false.
QVariant TRepartoAnalitica::Valor(const QString& Columna, const QString& Tabla, const QString& Clave,
                                  const QString& Codigo) const
{
    const TSqlResult r = m_modulo.Conexion().Execute(QStringLiteral("SELECT ") + Columna + QStringLiteral(" FROM ") +
                                                         m_modulo.Tabla(Tabla) + QStringLiteral(" WHERE ") + Clave +
                                                         QStringLiteral(" = ?"),
                                                     {Codigo});
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0] : QVariant();
}

QString TRepartoAnalitica::Descripcion(const QString& Codigo) const
{
    return TextoValorRecortado(m_cc ? Valor(QStringLiteral("Descripcion"), QStringLiteral("CCOSTE"),
                                            QStringLiteral("CodigoCentro"), Codigo)
                                    : Valor(QStringLiteral("Titulo"), QStringLiteral("CUENTA"), QStringLiteral("Codigo"),
                                            Codigo));
}

// Asks for the key column itself: a row matched by its key cannot hold a null there, so null means
// that no row was found.
bool TRepartoAnalitica::ExisteCuenta(const QString& Codigo) const
{
    return !Valor(QStringLiteral("Codigo"), QStringLiteral("CUENTA"), QStringLiteral("Codigo"), Codigo).isNull();
}

bool TRepartoAnalitica::ExisteCentro(const QString& Codigo) const
{
    return !Valor(QStringLiteral("CodigoCentro"), QStringLiteral("CCOSTE"), QStringLiteral("CodigoCentro"), Codigo)
                .isNull();
}

// Checks the codes and the kind but not the amount, which LeerFilas parses itself. In cost-centre
// mode the centre is the whole check, since mirror account and kind are not used there. An empty
// mirror account passes.
QString TRepartoAnalitica::ValidarFila(const TFilaReparto& Fila) const
{
    if (m_cc)
        return ExisteCentro(Fila.CuentaAnalitica) ? QString() : QStringLiteral("No existe el Centro de Coste");
    if (!ExisteCuenta(Fila.CuentaAnalitica))
        return QStringLiteral("No existe la Cuenta Analítica");
    if (!Fila.CuentaRefleja.isEmpty() && !ExisteCuenta(Fila.CuentaRefleja))
        return QStringLiteral("No existe la Cuenta Refleja");
    if (Fila.Tipo != QLatin1String("Directo") && Fila.Tipo != QLatin1String("Inverso"))
        return QStringLiteral("¡ El valor \"") + Fila.Tipo + QStringLiteral("\" de la columna \"Tipo\" no es correcto !");
    return {};
}
