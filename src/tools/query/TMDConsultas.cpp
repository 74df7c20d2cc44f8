/*
 * Runs the statements users write, from finding their variables to writing edited rows back.
 * Variables, ErrorNombresVariables and ValoresParametros prepare a run; Ejecutar tries the text on
 * the read-only connection and turns to the writing one only for a confirmed change.
 * GuardarCambios later stores the edits of a result. m_otra, when set, stands in for the company's
 * connection in both reading and writing, and m_lectura is opened on first use for the database
 * then current, so the two must change together. Stored statements and access rights do not follow
 * that switch.
 */
#include "tools/query/TMDConsultas.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/components/Transaccion.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/dataset/ADOQuery.h"

#include <QRegularExpression>

#include <QDate>
#include <QSet>

namespace
{
const QString kCRLF = QStringLiteral("\r\n");

QString Primera(const TSqlResult& r)
{
    return r.ok && !r.rows.isEmpty() && !r.rows[0].isEmpty() ? ValorATexto(r.rows[0][0]) : QString();
}

// Decides which result columns become chart series; types not listed, such as text, dates and
// booleans, give none.
bool EsNumerico(QMetaType::Type tipo)
{
    switch (tipo) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}
} // namespace

TMDConsultas::TMDConsultas(TModuloDatos* Modulo, TXOQDatabase* Empresa, TXOQDatabase* General)
    : m_modulo(Modulo), m_empresa(Empresa), m_general(General)
{
}

TMDConsultas::~TMDConsultas() = default;

bool TMDConsultas::PuedeUsarConsulta(const QString& Descripcion, const QString& CodUsuario)
{
    // Without a module nobody is authorised; AccesoConsola likewise answers "Ninguno".
    return m_modulo && m_modulo->EsConsultaSQLAutorizada(Descripcion, CodUsuario);
}

QString TMDConsultas::AccesoConsola(const QString& CodUsuario)
{
    return m_modulo ? m_modulo->TipoAccesoPrograma(CodUsuario, QStringLiteral("Consultas SQL"),
                                                   QStringLiteral("Silenciosa"))
                    : QStringLiteral("Ninguno");
}

bool TMDConsultas::PuedeModificarDatos(const QString& CodUsuario)
{
    return AccesoConsola(CodUsuario) == QLatin1String("Total");
}

// False for a failed read, an unknown description or a stored statement that is empty. In the last
// case both output texts have already been overwritten.
bool TMDConsultas::LeerConsulta(const QString& Descripcion, QString& Sentencia, QString& Instrucciones)
{
    const TSqlResult r = m_empresa->Conexion().Execute(
        QStringLiteral("SELECT Filtro, Instrucciones FROM FILTRO WHERE NombreTabla = 'SQL' AND Descripcion = ?"),
        {Descripcion});
    if (!r.ok || r.rows.isEmpty())
        return false;
    Sentencia = ValorATexto(r.rows[0][0]);
    Instrucciones = ValorATexto(r.rows[0][1]);
    return !Sentencia.isEmpty();
}

QString TMDConsultas::GetClaveConsultaSQL(const QString& Descripcion, const QString& Idioma)
{
    return ClaveTraducida(QStringLiteral("SQL"), Descripcion, Idioma);
}

// Finds the stored description behind a translated caption. The caption itself comes back when
// there is no language, no general database or no match, so the result can be used as a key
// without a check for empty.
QString TMDConsultas::ClaveTraducida(const QString& Tipo, const QString& Descripcion, const QString& Idioma)
{
    if (Idioma.isEmpty() || !m_general)
        return Descripcion;
    const TSqlResult guardadas = m_empresa->Conexion().Execute(
        QStringLiteral("SELECT Descripcion FROM FILTRO WHERE NombreTabla = ?"), {Tipo});
    // Descriptions of this Tipo only, since one caption may be the translation of several keys. A
    // failed read leaves the set empty and the caption is returned.
    QSet<QString> descripciones;
    for (const auto& fila : guardadas.rows)
        descripciones.insert(ValorATexto(fila[0]));
    // The translations of the caption, bound; the first that is a stored description.
    const TSqlResult r = m_general->Conexion().Execute(
        QStringLiteral("SELECT ClaveTexto FROM TXIDIOMA WHERE Texto = ? ORDER BY ClaveTexto"), {Descripcion});
    for (const auto& fila : r.rows) {
        const QString clave = ValorATexto(fila[0]);
        if (descripciones.contains(clave))
            return clave;
    }
    return Descripcion;
}

// Reads the statement's markers twice, bare and with their defaults, and pairs the two lists by
// index, which relies on both coming in the same order. Repeats stay in the list as entries of
// their own, because each marker needs its own bind value.
QList<TMDConsultas::TVariable> TMDConsultas::Variables(const QString& Sentencia)
{
    const QStringList conDefecto =
        m_modulo->GetParametrosSentenciaSQL(Sentencia, QStringLiteral("ConValoresPorDefecto"))
            .split(kCRLF, Qt::SkipEmptyParts);
    const QStringList marcas = m_modulo->GetParametrosSentenciaSQL(Sentencia).split(kCRLF, Qt::SkipEmptyParts);
    QList<TVariable> variables;
    for (int i = 0; i < marcas.size(); ++i) {
        TVariable v;
        v.marca = marcas[i];
        // A marker is one type character followed by the name: "#Total_2" gives tipo '#', nombre
        // "Total_2" and base "Total". A name without an underscore leaves base empty, which is how
        // the other methods tell an original from a repeat.
        v.tipo = v.marca.at(0);
        v.nombre = v.marca.mid(1);
        const int subrayado = v.nombre.indexOf(QLatin1Char('_'));
        if (subrayado >= 0)
            v.base = v.nombre.left(subrayado);
        const QString token = i < conDefecto.size() ? conDefecto[i] : QString();
        v.defecto = ExtraerEntre(token, QStringLiteral("("), QStringLiteral(")"));
        // A repeat's default is its name's.
        if (!v.base.isEmpty())
            for (const TVariable& previa : variables)
                if (previa.nombre == v.base)
                    v.defecto = previa.defecto;
        variables << v;
    }
    return variables;
}

// Takes the default out of each marker, so "#Codigo(5)" becomes "#Codigo" in the text. The default
// is not put in as a value here; values travel separately as binds.
QString TMDConsultas::SentenciaEjecutable(const QString& Sentencia)
{
    QString texto = Sentencia;
    const QStringList conDefecto =
        m_modulo->GetParametrosSentenciaSQL(Sentencia, QStringLiteral("ConValoresPorDefecto"))
            .split(kCRLF, Qt::SkipEmptyParts);
    for (const QString& marca : conDefecto)
        if (marca.contains(QLatin1Char('(')))
            texto.replace(marca, ExtraerElemento(0, marca, QStringLiteral("(")));
    return texto;
}

// Gives the bind value for an answer according to its marker's type. An invalid date or an unknown
// type gives a null value, so ErrorValor has to be asked first, as ValoresParametros does.
QVariant TMDConsultas::ValorTipado(QChar Tipo, const QString& Valor)
{
    if (Tipo == QLatin1Char('$'))
        return Valor;
    if (Tipo == QLatin1Char('#')) {
        const double numero = TextoANumero(Valor);
        // A valid whole number binds as an integer, also when written with a decimal part
        // ("3,0"); anything else as the number it reads as ("1.250" as 1250).
        if (EsNumeroValido(Valor) && numero == double(qint64(numero)))
            return QVariant(qint64(numero));
        return QVariant(numero);
    }
    if (Tipo == QLatin1Char('&')) {
        if (!EsFechaValida(Valor))
            return {};
        return TextoAFechaHora(Valor);
    }
    return {};
}

// An empty result means the value is acceptable. Only '#' and '&' are checked; text of type '$'
// passes whatever it holds.
QString TMDConsultas::ErrorValor(QChar Tipo, const QString& Valor, const QString& Etiqueta)
{
    if (Tipo == QLatin1Char('#') && !EsNumeroValido(Valor))
        return QStringLiteral("¡El valor de ") + Etiqueta + QStringLiteral(" es incorrecto! Repita por favor.");
    if (Tipo == QLatin1Char('&') && !EsFechaValida(Valor))
        return QStringLiteral("¡La fecha de ") + Etiqueta + QStringLiteral(" es incorrecta! Repita por favor.");
    return {};
}

// Builds one value per variable in marker order, repeats included, because the binds are
// positional. It stops at the first problem with Valores holding just the values before it, so the
// list is usable only when the result is true.
bool TMDConsultas::ValoresParametros(const QList<TVariable>& Variables, const QHash<QString, QString>& Respuestas,
                                     QVariantList& Valores, QString& Error)
{
    Valores.clear();
    for (const TVariable& v : Variables) {
        if (v.tipo == QLatin1Char('*')) {
            Error = QStringLiteral("La variable ") + v.marca +
                    QStringLiteral(" sólo puede usarse en los informes personalizados");
            return false;
        }
        // A repeat reads the answer given for its base: "$Nombre_2" looks up "Nombre". A name with
        // no answer is treated as empty text.
        const QString nombre = v.base.isEmpty() ? v.nombre : v.base;
        const QString valor = Respuestas.value(nombre);
        Error = ErrorValor(v.tipo, valor, SepararPalabras(nombre));
        if (!Error.isEmpty())
            return false;
        Valores << ValorTipado(v.tipo, valor);
    }
    return true;
}

// Opens the read-only connection on first use, with the parameters of the database in use at that
// moment. The reference must not be kept across ConectarBaseDatos, which destroys the object.
TSqlSoloLectura& TMDConsultas::SoloLectura()
{
    if (!m_lectura) {
        m_lectura = std::make_unique<TSqlSoloLectura>();
        m_lectura->Open(m_otra ? m_otra->Params() : m_empresa->Conexion().Params());
    }
    return *m_lectura;
}

// Also the connection whose catalogue is read, so table and key information comes from the same
// database that receives the changes.
TSqlConnection& TMDConsultas::ConexionCambios()
{
    return m_otra ? *m_otra : m_empresa->Conexion();
}

// The general database is offered first, and only to a configurator; the companies the user may
// enter follow in code order.
QStringList TMDConsultas::BasesDatosPermitidas(const QString& CodUsuario)
{
    QStringList nombres;
    if (!m_modulo || !m_general)
        return nombres;
    if (m_modulo->EsUsuarioConfigurador(CodUsuario, QStringLiteral("Silencio")))
        nombres << TSesionDatos::NombreBaseDatosGeneral();
    const TSqlResult r = m_general->Conexion().Execute(QStringLiteral("SELECT Codigo FROM EMPRESA ORDER BY Codigo"));
    for (const auto& fila : r.rows)
        if (m_modulo->AccesoEmpresaAutorizado(CodUsuario, fila.value(0).toInt()))
            nombres << TSesionDatos::DatabaseNameEmpresa(fila.value(0).toInt());
    return nombres;
}

QString TMDConsultas::NombreBaseDatos() const
{
    return m_otra ? m_otra->Params().database : m_empresa->Conexion().Params().database;
}

// Switches the database for later runs. The new connection is opened in a local variable first, so
// a failed opening leaves the current one in use and untouched.
bool TMDConsultas::ConectarBaseDatos(const QString& Nombre)
{
    if (Nombre.compare(NombreBaseDatos(), Qt::CaseInsensitive) == 0)
        return true;
    std::unique_ptr<TSqlConnection> otra;
    // Returning to the company's own database needs no new connection: otra stays null, and a null
    // m_otra stands for the company.
    if (Nombre.compare(m_empresa->Conexion().Params().database, Qt::CaseInsensitive) != 0) {
        TSqlConnectionParams params = m_empresa->Conexion().Params();
        params.database = Nombre;
        otra = std::make_unique<TSqlConnection>();
        if (!otra->Open(params))
            return false;
    }
    // The read-only connection still belongs to the previous database; dropping it makes
    // SoloLectura open one on the new database at the next run.
    m_lectura.reset();
    m_otra = std::move(otra);
    return true;
}

QStringList TMDConsultas::CamposTabla(const QString& Tabla)
{
    QStringList campos;
    const auto catalogo = TSqlCatalogue::Create(ConexionCambios());
    for (const TSqlColumnInfo& c : catalogo->Columns(Tabla))
        campos << c.name;
    return campos;
}

QString TMDConsultas::PreguntaModificacion()
{
    return QStringLiteral("La sentencia SQL va a modificar datos de la base de datos. ¿Desea continuar?");
}

bool TMDConsultas::ConfirmarModificacion()
{
    QString respuesta;
    // Only the exact answer "SI" counts as consent.
    return MensajeConfirmacion(PreguntaModificacion(), QStringLiteral("NO"), respuesta) == QLatin1String("SI");
}

// Runs a statement, reading first and changing only if it must. After a read, ejecutada is true
// and cambio false; after an attempted change cambio is true and ejecutada tells whether it
// worked; rechazada marks a run stopped by a rule or by the user. With none of the three set, the
// statement failed and lectura carries the result of that attempt.
TMDConsultas::TEjecucion TMDConsultas::Ejecutar(const QString& Sentencia, const QVariantList& Valores,
                                                bool Modificacion, const std::function<bool()>& Confirmar,
                                                const TLimitesLectura& Limites)
{
    TEjecucion e;
    // This is a search in the whole text, so with Modificacion on even a SELECT that mentions the
    // word is refused before it reaches a connection.
    if (Modificacion && Sentencia.toUpper().contains(QLatin1String("REGACCES"))) {
        e.rechazada = true;
        e.mensaje = QStringLiteral("¡No es posible manipular el registro de accesos!");
        return e;
    }
    // The markers left once the defaults are gone become positional binds.
    const QString texto = TADOQuery::ParseParameters(SentenciaEjecutable(Sentencia), nullptr);
    // The attempt on the read-only connection also classifies the statement: esCambio separates a
    // change from an ordinary failure, which is returned as it is.
    e.lectura = SoloLectura().Ejecutar(texto, Valores, Limites);
    if (e.lectura.resultado.ok) {
        e.ejecutada = true;
        return e;
    }
    if (!e.lectura.esCambio)
        return e;
    // The question is put only once the statement is known to be a change, so reads never prompt.
    // A missing callback counts as a refusal.
    if (!Modificacion || !Confirmar || !Confirmar()) {
        e.rechazada = true;
        return e;
    }
    TSqlConnection& empresa = ConexionCambios();
    // Clears the failed read attempt, so that the caller sees the outcome of the change alone.
    e.lectura = TResultadoLectura();
    e.lectura.resultado = empresa.Execute(texto, Valores);
    e.ejecutada = e.lectura.resultado.ok;
    e.cambio = true;
    return e;
}

// Describes a chart as text, one series line per numeric column, with the first column as labels.
// The first Valores rows become points and the rest are added up into one called "Otros". Rows
// (Norte, 5), (Sur, 3), (Este, 4), (Oeste, 1) with Valores 2 give
// "Valores=1:5:Norte:/2:3:Sur:/3:5:Otros:/".
QString TMDConsultas::DescripcionGrafico(const QString& Titulo, const TSqlResult& Resultado, int Valores,
                                         bool Tarta, QString& Parametros)
{
    Parametros = QStringLiteral("Titulo=") + Titulo + QLatin1Char(';') +
                 (Tarta ? QStringLiteral("Medidas=450x300;") : QStringLiteral("Medidas=400x300;")) +
                 QStringLiteral("PanelControl=SI;StatusBar=SI;Leyenda=SI;");
    static const char* const kColores[] = {"Rojo", "Verde", "Azul", "Amarillo"};
    QString series;
    // Counts the series made, not the columns passed, so skipped text columns use up no colour.
    // From the fifth bar series on, the colour is Magenta.
    int numerico = 0;
    for (int c = 0; c < Resultado.columns.size(); ++c) {
        if (!EsNumerico(Resultado.columns[c].type))
            continue;
        QString valores = QStringLiteral("Valores=");
        const int n = qMin(Valores, int(Resultado.rows.size()));
        for (int f = 0; f < n; ++f)
            valores += QString::number(f + 1) + QLatin1Char(':') + ValorATexto(Resultado.rows[f][c]) +
                       QLatin1Char(':') + ValorATexto(Resultado.rows[f][0]) + QStringLiteral(":/");
        double resto = 0;
        for (int f = n; f < Resultado.rows.size(); ++f)
            resto += NumeroValor(Resultado.rows[f][c]);
        // A zero remainder writes no point, whether no rows were left over or their values cancel
        // out.
        if (resto != 0)
            valores += QString::number(n + 1) + QLatin1Char(':') + ValorATexto(resto) + QStringLiteral(":Otros:/");
        const QString nombre = Resultado.columns[c].name;
        if (Tarta)
            series += QStringLiteral("Titulo=") + nombre + QStringLiteral(";Tipo=Tarta;Color=;Marcas=SI;IncluirEnLeyenda=SI;") +
                      valores + kCRLF;
        else
            series += QStringLiteral("Titulo=") + nombre + QStringLiteral(";Tipo=Barras;Color=") +
                      QLatin1String(numerico < 4 ? kColores[numerico] : "Magenta") +
                      QStringLiteral(";IncluirEnLeyenda=SI;") + valores + kCRLF;
        ++numerico;
    }
    return series;
}

TMDConsultas::TPanelPeticiones TMDConsultas::PanelPeticiones(int Visibles)
{
    TPanelPeticiones p;
    // The height allows for two requests per line: 3 visible ones take (3 + 1) / 2 = 2 lines, 24 *
    // 2 + 2 = 50 high and 494 wide, while 4 keep that height with a width of 573.
    p.ancho = Visibles <= 1 ? 325 : (Visibles % 2 == 1 ? 494 : 573);
    p.alto = 24 * ((Visibles + 1) / 2) + 2;
    return p;
}

// Checks the names before a run; an empty result means all are usable. Each variable is compared
// with the ones before it, so the message names the pair in statement order.
QString TMDConsultas::ErrorNombresVariables(const QList<TVariable>& Variables, const QStringList& Reservados)
{
    // A letter, then letters and digits, with an underscore allowed only before a final number:
    // "Fecha_2" passes, "Fecha_a" and "2Fecha" do not.
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z][A-Za-z0-9]*(_[0-9]+)?$"));
    const QString cambie = QStringLiteral(" Cambie su nombre en la sentencia SQL.");
    for (int i = 0; i < Variables.size(); ++i) {
        const TVariable& v = Variables[i];
        if (!identificador.match(v.nombre).hasMatch() ||
            Reservados.contains(v.nombre, Qt::CaseInsensitive))
            return QStringLiteral("¡El nombre de la variable :") + v.marca + QStringLiteral(" no es válido!") + cambie;
        // A repeat takes the value of its name's box: that variable must come first, of its kind.
        const QString propio = v.base.isEmpty() ? v.nombre : v.base;
        for (int j = 0; j < i; ++j) {
            const TVariable& otra = Variables[j];
            const QString suyo = otra.base.isEmpty() ? otra.nombre : otra.base;
            // Names are compared without regard to case: "#Total" clashes with "$Total" by type
            // and with "#total" by spelling, whereas "#Total" written twice is accepted as the
            // same variable.
            if (suyo.compare(propio, Qt::CaseInsensitive) == 0 && (otra.tipo != v.tipo || (v.base.isEmpty() && otra.nombre != v.nombre)))
                return QStringLiteral("¡Las variables :") + otra.marca + QStringLiteral(" y :") + v.marca +
                       QStringLiteral(" tienen el mismo nombre!") + cambie;
        }
        if (!v.base.isEmpty()) {
            bool original = false;
            // The case must match here, because ValoresParametros looks the answer up by the exact
            // base name: "Total_2" needs an earlier "Total", not "total".
            for (int j = 0; j < i; ++j)
                original = original || (Variables[j].base.isEmpty() && Variables[j].nombre == v.base);
            if (!original)
                return QStringLiteral("¡El nombre de la variable :") + v.marca + QStringLiteral(" no es válido!") + cambie;
        }
    }
    return {};
}

// Gives the table of a plain one-table SELECT, or an empty text for any other shape.
// GuardarCambios relies on it to know where the rows came from.
QString TMDConsultas::TablaUnica(const QString& Sentencia)
{
    // Line breaks become single blanks, which lets the dots in the pattern below run across the
    // whole statement.
    const QString texto = Sentencia.simplified();
    // The words are refused wherever they stand, even inside a quoted text, so a doubtful
    // statement counts as not editable.
    static const QRegularExpression prohibido(
        QStringLiteral("\\b(JOIN|UNION|INTERSECT|EXCEPT|GROUP|HAVING|DISTINCT)\\b|\\(\\s*SELECT\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // One table, an optional alias, then nothing but WHERE or ORDER BY. The look-ahead keeps those
    // two words from being taken for an alias. "SELECT * FROM CLIENTE C WHERE Codigo = 1" gives
    // CLIENTE; "SELECT * FROM CLIENTE, PEDIDO" gives nothing because of the comma.
    static const QRegularExpression forma(
        QStringLiteral("^SELECT\\s.+?\\sFROM\\s+([A-Za-z_][A-Za-z0-9_]*)"
                       "(?:\\s+(?:AS\\s+)?(?!WHERE\\b|ORDER\\b)[A-Za-z_][A-Za-z0-9_]*)?"
                       "\\s*(?:(?:WHERE|ORDER\\s+BY)\\b.*)?;?$"),
        QRegularExpression::CaseInsensitiveOption);
    if (prohibido.match(texto).hasMatch())
        return {};
    const auto m = forma.match(texto);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool TMDConsultas::EsSentenciaRespuesta(const QString& Respuesta)
{
    const QString texto = Respuesta.trimmed();
    // A reply that is blank or begins with '<' is not taken for a statement.
    return !texto.isEmpty() && !texto.startsWith(QLatin1Char('<'));
}

QString TMDConsultas::AvisoSinTablaUnica()
{
    return QStringLiteral("¡Sólo se pueden guardar los cambios de una consulta de una única tabla que incluya "
                          "todos los campos de su clave primaria!");
}

// Writes the pending edits in the order made, within one transaction: either all are stored or
// none is. It needs a single table whose whole primary key is among Columnas, since the key is
// what finds each row again. Cambios is not altered, so emptying the pending list after a success
// is left to the caller.
bool TMDConsultas::GuardarCambios(const QString& Sentencia, const QStringList& Columnas,
                                  const QVector<TResultadoSQL::TCambioFila>& Cambios, QString& Error)
{
    Error.clear();
    if (Cambios.isEmpty())
        return true;
    const QString tabla = TablaUnica(Sentencia);
    TSqlConnection& conexion = ConexionCambios();
    const auto catalogo = TSqlCatalogue::Create(conexion);
    QStringList clave;
    // No single table, or a table without a primary key, leaves clave empty and ends in the
    // refusal below.
    if (!tabla.isEmpty())
        for (const TSqlIndexInfo& i : catalogo->Indexes(tabla))
            if (i.primary)
                clave = i.fields;
    // The position in Columnas of each key field, in the key's order; the pattern is anchored so
    // that "Cod" does not match "Codigo". A field not found stops the loop, and the shorter list
    // reveals it.
    QVector<int> posClave;
    for (const QString& campo : clave) {
        const int p = Columnas.indexOf(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(campo) + QStringLiteral("$"),
                                                          QRegularExpression::CaseInsensitiveOption));
        if (p < 0)
            break;
        posClave << p;
    }
    if (clave.isEmpty() || posClave.size() != clave.size()) {
        Error = AvisoSinTablaUnica();
        return false;
    }
    QStringList camposTabla;
    for (const TSqlColumnInfo& c : catalogo->Columns(tabla))
        camposTabla << c.name.toUpper();
    // The company connection is the session's; another database has a connection of its own.
    std::unique_ptr<TTransaccion> transaccion;
    // From here on, whether transaccion is set tells which kind of transaction is open and how it
    // must be ended.
    if (!m_otra)
        transaccion = std::make_unique<TTransaccion>(m_empresa);
    else if (!conexion.BeginTransaction()) {
        Error = conexion.LastError();
        return false;
    }
    // Once the transaction is open, failures in the loop leave through here, so that the rows
    // already written are undone. It returns false to let callers write "return fallar(...)".
    auto fallar = [&](const QString& motivo) {
        Error = motivo;
        if (transaccion)
            transaccion->Fallar();
        else
            conexion.Rollback();
        return false;
    };
    const auto ajeno = [&](const QString& campo) {
        return fallar(QStringLiteral("¡El campo ") + campo + QStringLiteral(" no pertenece a la tabla ") + tabla +
                      QStringLiteral("!"));
    };
    for (const auto& cambio : Cambios) {
        if (cambio.Nueva) {
            QStringList campos, marcas;
            QVariantList valores;
            for (int c = 0; c < Columnas.size(); ++c) {
                const QVariant& v = cambio.despues.value(c);
                // A result column that is not in the table, such as a calculated one, is skipped
                // while empty in a new row; a value in it has nowhere to go and stops the save.
                if (!camposTabla.contains(Columnas[c].toUpper())) {
                    if (!v.isNull())
                        return ajeno(Columnas[c]);
                    continue;
                }
                campos << Columnas[c];
                marcas << QStringLiteral("?");
                // Empty columns are sent as explicit nulls, so the table's own defaults do not
                // come into play.
                valores << v;
            }
            const TSqlResult r = conexion.Execute(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") +
                                                      campos.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                                      marcas.join(QStringLiteral(", ")) + QStringLiteral(")"),
                                                  valores);
            if (!r.ok)
                return fallar(r.error);
            continue;
        }
        QStringList asignaciones;
        QVariantList valores;
        for (int c = 0; c < Columnas.size(); ++c) {
            // Only columns that differ are written, so another user's change to a different column
            // of the same row survives.
            if (cambio.antes.value(c) == cambio.despues.value(c))
                continue;
            if (!camposTabla.contains(Columnas[c].toUpper()))
                return ajeno(Columnas[c]);
            asignaciones << Columnas[c] + QStringLiteral(" = ?");
            valores << cambio.despues.value(c);
        }
        // A row edited and then put back to its first values needs no UPDATE, and SET with an
        // empty list would be invalid SQL.
        if (asignaciones.isEmpty())
            continue;
        QStringList condiciones;
        // The key values are added after the new ones to match the order of the marks: "SET Nombre
        // = ? WHERE Codigo = ?" binds the new Nombre, then Codigo. The key is taken as read, so a
        // row whose key was itself edited is still found.
        for (int k = 0; k < clave.size(); ++k) {
            condiciones << clave[k] + QStringLiteral(" = ?");
            valores << cambio.antes.value(posClave[k]);
        }
        const TSqlResult r = conexion.Execute(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") +
                                                  asignaciones.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                                                  condiciones.join(QStringLiteral(" AND ")),
                                              valores);
        if (!r.ok)
            return fallar(r.error);
        // An UPDATE that matches nothing is no SQL error, so it is caught here: no row has the key
        // as read any more, and the whole save is undone.
        if (r.rowsAffected == 0)
            return fallar(QStringLiteral("¡El registro ha sido eliminado o modificado por otro usuario!"));
    }
    if (transaccion)
        return transaccion->Confirmar();
    if (!conexion.Commit()) {
        // The error text is taken before the rollback, which is a further operation on the same
        // connection.
        Error = conexion.LastError();
        conexion.Rollback();
        return false;
    }
    return true;
}
