/*
 * Builds, reads and alters connection strings, turns field values into SQL literals, and returns
 * query results as plain text. The one piece of shared state is the SQL date format:
 * EstablecerFormatoFechaSQL sets it for the whole process, and ValorSQLPorTipo uses it for every
 * later datetime value. Problems are not reported: a missing key, a closed connection or a failed
 * statement gives an empty text.
 */
#include "core/data/components/RutinasConexion.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/components/SesionDatos.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQQuery.h"
#include "core/data/routines/RutinasComunes.h"

#include <cmath>

namespace
{


// The value of a "Key=Value" line of a parameter list; keys compare without case.
QString ValorParametro(const QStringList& params, const QString& clave)
{
    // The equals sign is part of the prefix, so a key does not match a longer one that begins the
    // same way. The first matching line wins.
    const QString prefijo = clave + QLatin1Char('=');
    for (const QString& linea : params)
        if (linea.startsWith(prefijo, Qt::CaseInsensitive))
            return linea.mid(prefijo.size());
    return {};
}

QString& FormatoFechaUnidad()
{
    // A local static, created on first use and returned by reference, so the setter and the
    // readers share one string.
    static QString formato;
    return formato;
}

// A date in the unit's SQL date format. Without a format: the Spanish short date, and the
// time when it is not midnight.
QString FechaEnFormatoSQL(const QDateTime& fecha)
{
    const QString& formato = FormatoFechaUnidad();
    if (!formato.isEmpty())
        return FormatearFechaHora(fecha, formato);
    QString texto = FormatearFechaHora(fecha, QStringLiteral("dd/mm/yyyy"));
    // For example, 5 March 2024 at midnight gives "05/03/2024", and at half past two in the
    // afternoon "05/03/2024 14:30:00".
    if (fecha.time() != QTime(0, 0))
        texto += FormatearFechaHora(fecha, QStringLiteral(" hh:nn:ss"));
    return texto;
}

QString Entrecomillado(const QString& texto)
{
    // Quotes inside the text are left as they are, so this is for numbers and dates formatted
    // here; free text goes through EntreComillas in ValorSQLPorTipo.
    return QLatin1Char('\'') + texto + QLatin1Char('\'');
}

} // namespace

QString CadenaConexionParams(const QStringList* Params)
{
    if (!Params)
        return {};
    const QStringList& p = *Params;
    QString proveedor = ValorParametro(p, QStringLiteral("DRIVER NAME"));
    if (proveedor.isEmpty())
        proveedor = QStringLiteral("SQLOLEDB");
    const QString baseDatos = ValorParametro(p, QStringLiteral("DATABASE NAME"));
    const QString servidor = ValorParametro(p, QStringLiteral("SERVER NAME"));
    const QString aplicacion = ValorParametro(p, QStringLiteral("APPLICATION NAME"));
    QString cadena;
    // Only the exact value "SI" selects Windows authentication; a missing line or any other value,
    // "si" included, takes the user and password form.
    if (ValorParametro(p, QStringLiteral("AUTENTICACION WINDOWS")) != QLatin1String("SI"))
        cadena = QStringLiteral("Provider=") + proveedor +
                 QStringLiteral(";Persist Security Info=False;User ID=") +
                 ValorParametro(p, QStringLiteral("USER NAME")) + QStringLiteral(";Password=") +
                 ValorParametro(p, QStringLiteral("PASSWORD")) +
                 QStringLiteral(";Connect Timeout=0;Initial Catalog=") + baseDatos +
                 QStringLiteral(";Data Source=") + servidor + QStringLiteral(";Application Name=") +
                 aplicacion;
    else
        cadena = QStringLiteral("Provider=") + proveedor +
                 QStringLiteral(";Integrated Security=SSPI;Persist Security Info=False;"
                                "Initial Catalog=") +
                 baseDatos + QStringLiteral(";Data Source=") + servidor +
                 QStringLiteral(";Application Name=") + aplicacion;
    // Compares the first twelve characters, so a name with a suffix such as "MSOLEDBSQL19.1" also
    // gets these settings, while plain "MSOLEDBSQL" does not.
    if (proveedor.left(12) == QLatin1String("MSOLEDBSQL19"))
        cadena += QStringLiteral(
            ";Use Encryption for Data=Optional;DataTypeCompatibility=80;MARS Connection=True");
    return cadena;
}

QString ValorCadenaConexion(const QString& Cadena, const QString& Clave)
{
    const QString prefijo = Clave + QLatin1Char('=');
    // Each part is trimmed before comparing, so "; Data Source=X" is found as well as ";Data
    // Source=X".
    for (const QString& parte : Cadena.split(QLatin1Char(';')))
        if (parte.trimmed().startsWith(prefijo, Qt::CaseInsensitive))
            return parte.trimmed().mid(prefijo.size());
    return {};
}

QList<TXOQDatabase*> ConexionesMarco()
{
    const TSesionDatos* sesion = SesionDatos();
    // Without a session the list is empty, so callers can loop over it without a test.
    return sesion ? sesion->Conexiones() : QList<TXOQDatabase*>();
}

QString CadenaConexionConCatalogo(const QString& Cadena, const QString& NombreBaseDatos)
{
    const int catalogo = Cadena.indexOf(QLatin1String("Initial Catalog"));
    const int servidor = Cadena.indexOf(QLatin1String("Data Source"));
    // Both keys are needed to know where the name goes; without either one the string comes back
    // unchanged.
    if (catalogo < 0 || servidor < 0)
        return Cadena;
    QString nombre = NombreBaseDatos;
    nombre.remove(QLatin1Char('?'));
    // 11 is the length of "Data Source", so the tail starts at its equals sign. With the name B,
    // "Initial Catalog=A;Data Source=S" becomes "Initial Catalog=B;Data Source=S"; whatever stood
    // between the two keys is replaced.
    return Cadena.left(catalogo) + QStringLiteral("Initial Catalog=") + nombre +
           QStringLiteral(";Data Source") + Cadena.mid(servidor + 11);
}

void EstablecerFormatoFechaSQL(const QString& Formato)
{
    FormatoFechaUnidad() = Formato;
}

QString FormatoFechaSQLActual()
{
    return FormatoFechaUnidad();
}

QString ValorSQLPorTipo(const QString& Valor, const QString& TipoSQL, const QString& NombreCampo)
{
    if (TipoSQL == QLatin1String("int") || TipoSQL == QLatin1String("smallint")) {
        bool ok = false;
        const qlonglong n = Valor.trimmed().toLongLong(&ok);
        // Text that is not a whole number becomes '0', while " 12 " becomes '12'.
        return Entrecomillado(QString::number(ok ? n : 0));
    }
    if (TipoSQL == QLatin1String("datetime")) {
        const QDateTime fecha = TextoAFechaHora(Valor);
        // A field whose name contains "Hora", in that exact case, keeps only its time; the date
        // part is always that of FechaVacia().
        if (NombreCampo.contains(QLatin1String("Hora")))
            return Entrecomillado(FechaEnFormatoSQL(FechaVacia()) + QLatin1Char(' ') +
                                  FormatearFechaHora(fecha, QStringLiteral("hh:nn:ss")));
        return Entrecomillado(FechaEnFormatoSQL(fecha));
    }
    if (TipoSQL == QLatin1String("decimal")) {
        const double numero = TextoANumero(Valor);
        // Infinite and not-a-number values would not be valid SQL, so they become 0. Other values
        // are written unquoted with a decimal point and six decimals, 1.5 as 1.500000.
        if (!std::isfinite(numero) || numero == 0)
            return QStringLiteral("0");
        return QString::number(numero, 'f', 6);
    }
    return EntreComillas(Valor);
}

QString ConsultaATexto(const QString& SentenciaSQL, TXOQDatabase* Conexion,
                       const QString& CadenaConexion)
{
    TSqlResult resultado;
    // A connection string takes precedence over Conexion: the statement then runs on a connection
    // of its own, local to this call.
    if (CadenaConexion.isEmpty()) {
        if (!Conexion || !Conexion->Connected())
            return {};
        resultado = Conexion->Conexion().Execute(SentenciaSQL);
    } else {
        if (ValorCadenaConexion(CadenaConexion, QStringLiteral("Data Source")).isEmpty())
            return {};
        TSqlConnection privada;
        if (!privada.Open(TXOQDatabase::ParametrosDeCadena(CadenaConexion)))
            return {};
        resultado = privada.Execute(SentenciaSQL);
    }
    if (!resultado.ok)
        return {};
    QString texto;
    for (const auto& fila : resultado.rows) {
        // A single column keeps its own line breaks. With several, breaks become spaces so that
        // each row stays on one line: the rows (1, a) and (2, b) give "1|a" and "2|b".
        if (fila.size() == 1) {
            texto += ValorATexto(fila.first());
        } else {
            QStringList valores;
            for (const QVariant& v : fila)
                valores << ValorATexto(v).replace(kCRLF, QStringLiteral(" "));
            texto += valores.join(QLatin1Char('|'));
        }
        texto += kCRLF;
    }
    return QuitarCRLFFinal(texto);
}

QString ElementoSeparado(int Indice, const QString& Texto, const QString& Separador)
{
    return ExtraerElemento(Indice, Texto, Separador);
}

QString QuitarPropietario(const QString& Nombre)
{
    // Only a name with exactly one dot is cut: "dbo.Tabla" gives "Tabla", but "a.b.c" stays whole.
    return Nombre.count(QLatin1Char('.')) == 1 ? Nombre.section(QLatin1Char('.'), 1) : Nombre;
}

QString TextoEntre(const QString& Texto, const QString& Inicio, const QString& Fin)
{
    const int desde = Texto.indexOf(Inicio);
    if (desde < 0)
        return {};
    const int inicio = desde + Inicio.size();
    const int hasta = Fin.isEmpty() ? -1 : Texto.indexOf(Fin, inicio);
    // When Fin is empty or does not appear after Inicio, everything up to the end is returned.
    // From "a[b]c", the marks "[" and "]" give "b".
    return hasta < 0 ? Texto.mid(inicio) : Texto.mid(inicio, hasta - inicio);
}

QString VarianteATexto(const QVariant& Valor)
{
    return ValorATexto(Valor);
}

QVariant VarRecAVariante(const QVariant& Valor)
{
    // Only a QDateTime is turned into text; a plain QDate, like any other type, passes through
    // unchanged.
    if (Valor.typeId() == QMetaType::QDateTime)
        return FormatearFechaHora(Valor.toDateTime(), QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    return Valor;
}
