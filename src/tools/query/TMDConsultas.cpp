#include "tools/query/TMDConsultas.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/dataset/ADOQuery.h"

#include <QDate>
#include <QSet>

namespace
{
const QString kCRLF = QStringLiteral("\r\n");

QString Primera(const TSqlResult& r)
{
    return r.ok && !r.rows.isEmpty() && !r.rows[0].isEmpty() ? ValorATexto(r.rows[0][0]) : QString();
}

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
    if (Idioma.isEmpty() || !m_general)
        return Descripcion;
    const TSqlResult guardadas = m_empresa->Conexion().Execute(
        QStringLiteral("SELECT Descripcion FROM FILTRO WHERE NombreTabla = 'SQL'"));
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

QString TMDConsultas::ErrorValor(QChar Tipo, const QString& Valor, const QString& Etiqueta)
{
    if (Tipo == QLatin1Char('#') && !EsNumeroValido(Valor))
        return QStringLiteral("¡El valor de ") + Etiqueta + QStringLiteral(" es incorrecto! Repita por favor.");
    if (Tipo == QLatin1Char('&') && !EsFechaValida(Valor))
        return QStringLiteral("¡La fecha de ") + Etiqueta + QStringLiteral(" es incorrecta! Repita por favor.");
    return {};
}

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
        const QString nombre = v.base.isEmpty() ? v.nombre : v.base;
        const QString valor = Respuestas.value(nombre);
        Error = ErrorValor(v.tipo, valor, SepararPalabras(nombre));
        if (!Error.isEmpty())
            return false;
        Valores << ValorTipado(v.tipo, valor);
    }
    return true;
}

TSqlSoloLectura& TMDConsultas::SoloLectura()
{
    if (!m_lectura) {
        m_lectura = std::make_unique<TSqlSoloLectura>();
        m_lectura->Open(m_empresa->Conexion().Params());
    }
    return *m_lectura;
}

QString TMDConsultas::PreguntaModificacion()
{
    return QStringLiteral("La sentencia SQL va a modificar datos de la base de datos. ¿Desea continuar?");
}

bool TMDConsultas::ConfirmarModificacion()
{
    QString respuesta;
    return MensajeConfirmacion(PreguntaModificacion(), QStringLiteral("NO"), respuesta) == QLatin1String("SI");
}

TMDConsultas::TEjecucion TMDConsultas::Ejecutar(const QString& Sentencia, const QVariantList& Valores,
                                                bool Modificacion, const std::function<bool()>& Confirmar,
                                                const TLimitesLectura& Limites)
{
    TEjecucion e;
    if (Modificacion && Sentencia.toUpper().contains(QLatin1String("REGACCES"))) {
        e.rechazada = true;
        e.mensaje = QStringLiteral("¡No es posible manipular el registro de accesos!");
        return e;
    }
    // The markers left once the defaults are gone become positional binds.
    const QString texto = TADOQuery::ParseParameters(SentenciaEjecutable(Sentencia), nullptr);
    e.lectura = SoloLectura().Ejecutar(texto, Valores, Limites);
    if (e.lectura.resultado.ok) {
        e.ejecutada = true;
        return e;
    }
    if (!e.lectura.esCambio)
        return e;
    if (!Modificacion || !Confirmar || !Confirmar()) {
        e.rechazada = true;
        return e;
    }
    TSqlConnection& empresa = m_empresa->Conexion();
    e.lectura = TResultadoLectura();
    e.lectura.resultado = empresa.Execute(texto, Valores);
    e.ejecutada = e.lectura.resultado.ok;
    e.cambio = true;
    return e;
}

QString TMDConsultas::DescripcionGrafico(const QString& Titulo, const TSqlResult& Resultado, int Valores,
                                         bool Tarta, QString& Parametros)
{
    Parametros = QStringLiteral("Titulo=") + Titulo + QLatin1Char(';') +
                 (Tarta ? QStringLiteral("Medidas=450x300;") : QStringLiteral("Medidas=400x300;")) +
                 QStringLiteral("PanelControl=SI;StatusBar=SI;Leyenda=SI;");
    static const char* const kColores[] = {"Rojo", "Verde", "Azul", "Amarillo"};
    QString series;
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
    p.ancho = Visibles <= 1 ? 325 : (Visibles % 2 == 1 ? 494 : 573);
    p.alto = 24 * ((Visibles + 1) / 2) + 2;
    return p;
}
