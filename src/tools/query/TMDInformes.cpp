/*
 * Keeps custom reports as FILTRO rows of the kind IP::Tipo() in the company database and runs
 * their statements through TMDConsultas. For a run, Enlazar turns a statement and the answers by
 * variable name into a text with positional markers and a value list, and the read-only executor
 * gets both. ProbarSentencia and Ejecutar share that path and differ in their answers and row
 * limit. The writes made in a transaction share one convention: an empty text is success and other
 * text is the reason, and EnTransaccion confirms or fails the transaction by it.
 */
#include "tools/query/TMDInformes.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "platform/db/dataset/ADOQuery.h"
#include "tools/query/DisenoInforme.h"
#include "tools/query/TMDConsultas.h"

#include <QRegularExpression>
#include <limits>

namespace IP = InformePersonalizado;

// Empresa is kept as a plain pointer, so it must outlive this object. The TMDConsultas made here
// is owned, and Modulo and General are used only to build it.
TMDInformes::TMDInformes(TModuloDatos* Modulo, TXOQDatabase* Empresa, TXOQDatabase* General)
    : m_empresa(Empresa), m_consultas(std::make_unique<TMDConsultas>(Modulo, Empresa, General))
{
}

TMDInformes::~TMDInformes() = default;

bool TMDInformes::LeerInforme(const QString& Nombre, QString& Sentencia, QString& Instrucciones)
{
    const TSqlResult r = m_empresa->Conexion().Execute(
        QStringLiteral("SELECT Filtro, Instrucciones FROM FILTRO WHERE NombreTabla = ? AND Descripcion = ?"),
        {IP::Tipo(), Nombre});
    // A failed query and a missing row both answer false, and the two output texts then keep what
    // they held.
    if (!r.ok || r.rows.isEmpty())
        return false;
    Sentencia = ValorATexto(r.rows[0][0]);
    Instrucciones = ValorATexto(r.rows[0][1]);
    return true;
}

QString TMDInformes::GetClaveInforme(const QString& Nombre, const QString& Idioma)
{
    return m_consultas->ClaveTraducida(IP::Tipo(), Nombre, Idioma);
}

QList<TMDConsultas::TVariable> TMDInformes::Variables(const QString& Sentencia)
{
    return m_consultas->Variables(Sentencia);
}

// Works in two passes: list variables are first rewritten as ordinary ":$" markers, then
// ParseParameters makes the markers positional and hands back their names. Values are added in the
// order of those names, since the final text can no longer tell which is which. For ":*Zona"
// answered "1, 2,,3" the text gets ":$Lista0_0, :$Lista0_1, :$Lista0_2", bound to the texts 1, 2
// and 3.
TMDInformes::TSentenciaEnlazada TMDInformes::Enlazar(const QString& Sentencia, const QHash<QString, QString>& Respuestas)
{
    QString texto = m_consultas->SentenciaEjecutable(Sentencia);
    // Each list variable becomes one text marker per value, under names the statement does
    // not use, so that every value is bound in its place.
    QString prefijo = QStringLiteral("Lista");
    // If the statement had a marker equal to a generated one, it would be bound to a list value
    // and lose its own answer. With ":$Listado" in the text the prefix grows to "Lista_" and the
    // markers read ":$Lista_0_0".
    while (texto.contains(QStringLiteral(":$") + prefijo, Qt::CaseInsensitive))
        prefijo += QLatin1Char('_');
    QHash<QString, QString> valoresLista;
    static const QRegularExpression lista(QStringLiteral(":\\*([A-Za-z_][A-Za-z0-9_]*)"));
    QStringList nombresLista;
    for (auto m = lista.globalMatch(texto); m.hasNext();) {
        // A list used twice is taken once, because the replacement further down changes all its
        // occurrences and they share the same markers and values.
        const QString nombre = m.next().captured(1);
        if (!nombresLista.contains(nombre))
            nombresLista << nombre;
    }
    for (int n = 0; n < nombresLista.size(); ++n) {
        QStringList valores;
        for (const QString& v : Respuestas.value(nombresLista[n]).split(QLatin1Char(',')))
            if (!v.trimmed().isEmpty())
                valores << v.trimmed();
        // With no marker at all, "IN (:*Zona)" would become "IN ()", which is a syntax error on
        // common servers.
        if (valores.isEmpty())
            valores << QString();
        QStringList marcas;
        for (int k = 0; k < valores.size(); ++k) {
            const QString marca = prefijo + QString::number(n) + QLatin1Char('_') + QString::number(k);
            valoresLista.insert(marca, valores[k]);
            marcas << QStringLiteral(":$") + marca;
        }
        // The lookahead keeps ":*Zona" from matching the start of ":*ZonaVenta", which would leave
        // a stray "Venta" after the markers.
        texto.replace(QRegularExpression(QStringLiteral(":\\*") + QRegularExpression::escape(nombresLista[n]) +
                                         QStringLiteral("(?![A-Za-z0-9_])")),
                      marcas.join(QStringLiteral(", ")));
    }
    QStringList nombres;
    TSentenciaEnlazada e;
    e.texto = TADOQuery::ParseParameters(texto, &nombres);
    for (const QString& nombre : nombres) {
        const QChar tipo = nombre.at(0);
        const QString limpio = nombre.mid(1);
        // Generated markers are looked up first, because Respuestas does not know their names. A
        // marker without a kind character falls to the last branch, where its whole name is the
        // key and the answer is bound as plain text.
        if (tipo == QLatin1Char('$') && valoresLista.contains(limpio))
            e.valores << valoresLista.value(limpio);
        else if (tipo == QLatin1Char('$') || tipo == QLatin1Char('#') || tipo == QLatin1Char('&'))
            e.valores << TMDConsultas::ValorTipado(tipo, Respuestas.value(limpio));
        else
            e.valores << Respuestas.value(nombre);
    }
    return e;
}

QHash<QString, QString> TMDInformes::RespuestasPrueba(const QString& Sentencia)
{
    QHash<QString, QString> respuestas;
    for (const QString& v : IP::GetVariablesSentencia(Sentencia)) {
        // The name is cut before "(", so "#Codigo(5)" is answered under "Codigo" with 0 and the
        // written default plays no part in the test. The key must match the clean name that
        // Enlazar looks up.
        const QString nombre = v.mid(1).section(QLatin1Char('('), 0, 0);
        const QChar tipo = v.at(0);
        respuestas.insert(nombre, tipo == QLatin1Char('#')   ? QStringLiteral("0")
                                  : tipo == QLatin1Char('&') ? QStringLiteral("1/1/1900")
                                                             : QString());
    }
    return respuestas;
}

QString TMDInformes::ProbarSentencia(const QString& Sentencia)
{
    const TSentenciaEnlazada e = Enlazar(Sentencia, RespuestasPrueba(Sentencia));
    TLimitesLectura limites;
    limites.filas = 1;
    const TResultadoLectura r = m_consultas->SoloLectura().Ejecutar(e.texto, e.valores, limites);
    if (r.resultado.ok)
        return {};
    const QString motivo = r.resultado.error.isEmpty() ? QStringLiteral("la sentencia no se ha podido ejecutar")
                                                       : r.resultado.error;
    // ValidarInforme tells failure by this prefix, so a change of wording here must be made there
    // too.
    return QStringLiteral("Error: ") + motivo;
}

// "Silenciosa" holds back the result message and the error page, but the question about the sort
// comes before that test and is still asked.
QString TMDInformes::ValidarInforme(IP::TDefinicion& Definicion, QString& Sentencia, const QString& Opciones,
                                    const TMostrarPagina& MostrarPagina)
{
    if (!IP::OrdenCoincideConGrupos(Definicion.Ordenacion, Definicion.Grupos)) {
        QString respuesta;
        if (MensajeConfirmacion(IP::PreguntaCorregirOrdenacion(), QStringLiteral("NO"), respuesta) !=
            QLatin1String("NO")) {
            // The definition is corrected first because the statement is generated from it; the
            // test run below then checks the new statement.
            Definicion.Ordenacion = IP::CorregirOrdenacion(Definicion.Ordenacion, Definicion.Grupos);
            Sentencia = IP::GenerarSentenciaSQL(Definicion);
        }
    }
    const QString resultado = ProbarSentencia(Sentencia);
    if (Opciones.contains(QLatin1String("Silenciosa")))
        return resultado;
    if (!resultado.startsWith(QLatin1String("Error")))
        MensajeInformacion(QStringLiteral("El informe es correcto"));
    else if (MostrarPagina)
        MostrarPagina(IP::PaginaErrorValidacion(resultado), IP::TituloErrorValidacion(), IP::OpcionesErrorValidacion());
    return resultado;
}

TResultadoLectura TMDInformes::Ejecutar(const QString& Sentencia, const QHash<QString, QString>& Respuestas)
{
    const TSentenciaEnlazada e = Enlazar(Sentencia, Respuestas);
    TLimitesLectura limites;
    // The row limit is lifted so that a report is not cut short, while the other limits keep their
    // defaults.
    limites.filas = std::numeric_limits<int>::max();
    return m_consultas->SoloLectura().Ejecutar(e.texto, e.valores, limites);
}

QString TMDInformes::ErrorValor(QChar Tipo, const QString& Valor, const QString& Etiqueta)
{
    // Only valid numbers are judged here; other input goes to the shared check. "5,5" is not whole
    // and passes, "5" is whole and LeerEntero reads it, and "5,0" is whole but not written as an
    // integer, so it gets the message.
    if (Tipo == QLatin1Char('#') && EsNumeroValido(Valor)) {
        const double numero = TextoANumero(Valor);
        int entero = 0;
        if (numero != double(qint64(numero)) || rutinas::LeerEntero(Valor, entero))
            return {};
        return QStringLiteral("¡El valor de ") + Etiqueta + QStringLiteral(" es incorrecto! Repita por favor.");
    }
    return TMDConsultas::ErrorValor(Tipo, Valor, Etiqueta);
}

// ---- The designer's storage ----

namespace
{
// Completed by a SELECT list or by DELETE in front, hence the leading space. Its two markers
// expect the kind first and the name second.
const QString kFila = QStringLiteral(" FROM FILTRO WHERE NombreTabla = ? AND Descripcion = ?");

// Runs Escribir (empty on success, else the reason) in one transaction: all of it or nothing.
QString EnTransaccion(TXOQDatabase* Base, const std::function<QString()>& Escribir)
{
    // An exception leaves before Confirmar and comes back as text, so callers have a single way to
    // learn of a failure.
    try {
        TTransaccion t(Base);
        const QString error = Escribir();
        if (!error.isEmpty()) {
            t.Fallar();
            return error;
        }
        t.Confirmar();
        return {};
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

QString Motivo(const TSqlResult& r)
{
    // A failure without a text must still give one, or EnTransaccion would take it for success and
    // confirm.
    return r.ok ? QString() : r.error.isEmpty() ? QStringLiteral("error") : r.error;
}

QString InsertarFila(TXOQDatabase* Base, const QString& Nombre, const QString& Sentencia, const QString& Instrucciones)
{
    return Motivo(Base->Conexion().Execute(
        QStringLiteral("INSERT INTO FILTRO (NombreTabla, Descripcion, Filtro, Instrucciones) VALUES (?, ?, ?, ?)"),
        {IP::Tipo(), Nombre, Sentencia, Instrucciones}));
}
} // namespace

bool TMDInformes::ExisteInforme(const QString& Nombre)
{
    const TSqlResult r = m_empresa->Conexion().Execute(QStringLiteral("SELECT Descripcion") + kFila, {IP::Tipo(), Nombre});
    return r.ok && !r.rows.isEmpty();
}

QString TMDInformes::PrimerInforme()
{
    const TSqlResult r = m_empresa->Conexion().Execute(
        QStringLiteral("SELECT MIN(Descripcion) FROM FILTRO WHERE NombreTabla = ?"), {IP::Tipo()});
    // MIN over no rows still gives one row, holding NULL, so the row test alone does not tell that
    // there are no reports.
    return r.ok && !r.rows.isEmpty() ? ValorATexto(r.rows[0][0]) : QString();
}

QString TMDInformes::InformeAnterior(const QString& Nombre)
{
    // Nombre need not exist: with reports A, C and D, "D" gives C and "B" gives A. The server's
    // collation decides the order.
    const TSqlResult r = m_empresa->Conexion().Execute(
        QStringLiteral("SELECT MAX(Descripcion) FROM FILTRO WHERE NombreTabla = ? AND Descripcion < ?"), {IP::Tipo(), Nombre});
    return r.ok && !r.rows.isEmpty() ? ValorATexto(r.rows[0][0]) : QString();
}

QString TMDInformes::GrabarInforme(const QString& Nombre, const QString& Sentencia, const QString& Instrucciones)
{
    // A DELETE that matches no row is no error in SQL, so this stores a new name as well as an
    // existing one. The insert fills just four columns, so anything else in the old row is not
    // carried over.
    return EnTransaccion(m_empresa, [&] {
        const QString error = Motivo(m_empresa->Conexion().Execute(QStringLiteral("DELETE") + kFila, {IP::Tipo(), Nombre}));
        return error.isEmpty() ? InsertarFila(m_empresa, Nombre, Sentencia, Instrucciones) : error;
    });
}

QString TMDInformes::InsertarInforme(const QString& Nombre, const QString& Sentencia, const QString& Instrucciones)
{
    return EnTransaccion(m_empresa, [&] {
        // Tested inside the transaction that inserts, and before writing, so a name in use gets a
        // readable reason.
        if (ExisteInforme(Nombre))
            return QStringLiteral("Ya existe un informe con el nombre ") + Nombre;
        return InsertarFila(m_empresa, Nombre, Sentencia, Instrucciones);
    });
}

bool TMDInformes::EliminarInforme(const QString& Nombre)
{
    // True means that the statement ran, even if no report had that name.
    return m_empresa->Conexion().Execute(QStringLiteral("DELETE") + kFila, {IP::Tipo(), Nombre}).ok;
}

QString TMDInformes::CopiarConfiguracion(const QStringList& Nombres, const QString& Usuarios, const QString& Aplicaciones)
{
    return EnTransaccion(m_empresa, [&] {
        for (const QString& nombre : Nombres) {
            const TSqlResult r = m_empresa->Conexion().Execute(QStringLiteral("SELECT Instrucciones") + kFila, {IP::Tipo(), nombre});
            if (!r.ok)
                return Motivo(r);
            if (r.rows.isEmpty())
                continue; // removed meanwhile: skipped
            // Each report's own text is read and written back with two keys changed, since the
            // rest of the definition differs from one report to the next.
            QString instrucciones = ValorATexto(r.rows[0][0]);
            instrucciones = IP::CambiarClave(instrucciones, QStringLiteral("UsuariosAutorizados"), Usuarios);
            instrucciones = IP::CambiarClave(instrucciones, QStringLiteral("AplicacionesContenedoras"), Aplicaciones);
            const QString error = Motivo(m_empresa->Conexion().Execute(
                QStringLiteral("UPDATE FILTRO SET Instrucciones = ? WHERE NombreTabla = ? AND Descripcion = ?"),
                {instrucciones, IP::Tipo(), nombre}));
            if (!error.isEmpty())
                return error;
        }
        // The type is spelled out because a lambda cannot deduce its return type from empty
        // braces.
        return QString();
    });
}
