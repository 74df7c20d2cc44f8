/*
 * Finds the row a linked reference of a print format points at. Posicionar turns the table name
 * into its physical one, takes the open table from Tabla, has ValoresClave build the key values of
 * each matching link entry and searches with FindKey. The tables stay in m_tablas between calls
 * and are shared, so a second reference to the same physical table moves the row an earlier caller
 * was given. Conexiones has to be set first, as Posicionar finds nothing without it.
 */
#include "print/TablasEnlazadas.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TablasTemporales.h"
#include "print/EtiquetasFormato.h"

#include <algorithm>

namespace
{

constexpr int kMaxCamposClave = 4;

bool EsLiteral(const QString& clave)
{
    return clave.startsWith(QLatin1Char('"'));
}

// The text between the opening double quote and the next one (to the end without one).
QString TextoLiteral(const QString& clave)
{
    // The search starts at 1 to pass over the opening quote: for "AB" in quotes the closing one is
    // at 3, and mid(1, 2) gives AB.
    const int cierre = clave.indexOf(QLatin1Char('"'), 1);
    return cierre < 0 ? clave.mid(1) : clave.mid(1, cierre - 1);
}

QString TextoCampo(const TDataSet* actual, const QString& campo)
{
    return actual->FieldByName(campo)->AsString();
}

// A key written as fields and quoted texts joined by "+" (the document keys of DOCUTRON).
QString ValorCompuesto(const QString& clave, const TDataSet* actual)
{
    QString valor;
    // With Serie holding A and Numero holding 12, the key Serie+"-"+Numero gives A-12.
    for (const QString& parte : clave.split(QLatin1Char('+'))) {
        const QString termino = parte.trimmed();
        valor += EsLiteral(termino) ? TextoLiteral(termino) : TextoCampo(actual, termino);
    }
    return valor;
}

// The key of the row a destination link points at: the document and, when the index has room
// for it, the second part of the link.
bool ClaveDeDestino(const QString& destino, int camposIndice, QStringList& valores)
{
    struct TDestino {
        bool (*Es)(const QString&);
        const char* primero;
        const char* segundo;
    };
    static const TDestino kDestinos[] = {
        {EsDestinoOF, "OF", "SEC"},   {EsDestinoPP, "PP", "LPP"}, {EsDestinoII, "II", nullptr},
        {EsDestinoOT, "OT", nullptr}, {EsDestinoUE, "OT", "UE"},  {EsDestinoUC, "OT", "UC"},
    };
    for (const auto& d : kDestinos) {
        if (!d.Es(destino))
            continue;
        valores = {DatoDestino(QLatin1String(d.primero), destino)};
        // A one-field index takes just the document: an UE link then searches by OT alone, while a
        // two-field index gets OT and UE.
        if (d.segundo && camposIndice > 1)
            valores << DatoDestino(QLatin1String(d.segundo), destino);
        return true;
    }
    return false;
}

} // namespace

TTablasEnlazadas::TTablasEnlazadas()
    : NombreTablaReal([](const QString& tabla) { return ::NombreTablaReal(tabla); })
{
}

TTablasEnlazadas::~TTablasEnlazadas() = default;

TXOQTable* TTablasEnlazadas::Tabla(const QString& nombreReal)
{
    const auto hallada = m_tablas.find(nombreReal);
    if (hallada != m_tablas.end())
        return hallada->second.get();
    auto tabla = std::make_unique<TXOQTable>();
    // Tables are not removed from the pool while it lives, so its size gives each stored table a
    // number of its own.
    tabla->SetName(QStringLiteral("TablaEnlazada%1").arg(m_tablas.size() + 1));
    tabla->SetDatabaseName(QString()); // the company database
    tabla->SetTableName(nombreReal);
    tabla->SetReadOnly(true);
    if (!AbrirEIniciarTablaOK(tabla.get()) || !tabla->Active())
        return nullptr;
    return m_tablas.emplace(nombreReal, std::move(tabla)).first->second.get();
}

QString TTablasEnlazadas::ValorDeClave(const QString& clave, int posicion,
                                       const QString& nombreReal, const TDataSet* actual) const
{
    if (EsLiteral(clave))
        return TextoLiteral(clave);
    if (EsNombreGrupoAnalisis(clave) && ValorGrupoAnalisis)
        return ValorGrupoAnalisis(clave, actual);
    // Positions count from 0, so this is the second key of the entry.
    if (posicion == 1 && nombreReal.contains(QLatin1String("DOCUTRON")) &&
        clave.contains(QLatin1Char('+')))
        return ValorCompuesto(clave, actual);
    return TextoCampo(actual, clave);
}

QStringList TTablasEnlazadas::ValoresClave(const QString& entrada, const QString& nombreReal,
                                           const TDataSet* actual, int camposIndice) const
{
    // Everything after the first ">" is keys: "PEDIDOS>Serie;Numero;;" gives Serie, Numero and two
    // empty ones, which become empty values.
    QStringList claves = entrada.section(QLatin1Char('>'), 1).split(QLatin1Char(';'));
    while (claves.size() > kMaxCamposClave)
        claves.removeLast();
    QStringList valores;
    for (int i = 0; i < claves.size(); ++i)
        valores << (claves[i].isEmpty() ? QString()
                                        : ValorDeClave(claves[i], i, nombreReal, actual));

    // A destination link is looked for only when the first key stands alone; any other filled key
    // means the entry spells out the whole search.
    bool soloPrimera = !claves.value(0).isEmpty();
    for (int i = 1; i < claves.size(); ++i)
        soloPrimera = soloPrimera && claves[i].isEmpty();
    const QString primera = claves.value(0);
    // The result can be ignored, because a value that is no destination leaves valores as it was.
    if (soloPrimera && !EsLiteral(primera) && !EsNombreGrupoAnalisis(primera))
        ClaveDeDestino(valores.value(0), camposIndice, valores);

    // The table is searched with as many values as its index has fields.
    const int n = std::clamp(camposIndice, 1, kMaxCamposClave);
    // With four keys and a two-field index the first two values are used; with one key and three
    // fields two empty values are added.
    while (valores.size() < n)
        valores << QString();
    return valores.mid(0, n);
}

TXOQTable* TTablasEnlazadas::Posicionar(const QString& tabla, const QString& enlace,
                                        const TDataSet* actual)
{
    if (!actual || !Conexiones)
        return nullptr;
    try {
        const QString nombreReal = NombreTablaReal(tabla);
        TXOQTable* t = Tabla(nombreReal);
        if (!t)
            return nullptr;
        // The closing ">" keeps link L1 from matching an entry of L10.
        const QString buscado = nombreReal +
                                (enlace.isEmpty() ? QString() : QLatin1Char('.') + enlace) +
                                QLatin1Char('>');
        // Every matching link is applied in turn; the last one decides.
        bool hallado = false;
        bool alguna = false;
        for (const QString& entrada : *Conexiones) {
            if (!entrada.contains(buscado))
                continue;
            alguna = true;
            QVariantList valores;
            for (const QString& v : ValoresClave(entrada, nombreReal, actual, t->IndexFieldCount()))
                valores << v;
            hallado = t->FindKey(valores);
        }
        return alguna && hallado ? t : nullptr;
    } catch (const std::exception&) {
        // A failure while resolving the name, reading a field or searching counts as no linked
        // row, so the reference does not stop the run.
        return nullptr;
    }
}
