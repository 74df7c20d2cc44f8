/*
 * Turns SQL answers into rows that can be read by column name in any case, and holds the steps
 * that printed purchasing documents share. FilasDocumentoCompra copies each row into a map with
 * upper-cased keys, which ValorDocumentoCompra reads through a per-thread cache of upper-cased
 * names; TRespuestaCompra keeps the rows as lists and remembers column positions instead.
 * LeerOperacionesOF builds on the map form to file manufacturing operations by order and sequence.
 * TTablasDocumentoCompra writes the finished rows, headers before lines.
 */
#include "purchasing/orders/DocumentoCompra.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "purchasing/orders/TotalesPedidoC.h"
#include "stock/TablasListado.h"

#include <QSet>

#include <cmath>
#include <cstring>

QList<QVariantMap> FilasDocumentoCompra(const TSqlResult& r)
{
    QList<QVariantMap> filas;
    // A failed answer gives an empty list, just like an answer without rows, so a caller that must
    // tell them apart tests r.ok first.
    if (!r.ok)
        return filas;
    QStringList nombres;
    for (const auto& c : r.columns)
        nombres << c.name.toUpper();
    filas.reserve(r.rows.size());
    for (const auto& fila : r.rows) {
        QVariantMap m;
        // Columns whose names differ only in case share one key and the last one stays, so a
        // statement that adds joined columns to a * must give them names of their own (X_...).
        for (int c = 0; c < nombres.size(); ++c)
            m.insert(nombres[c], fila[c]);
        filas << m;
    }
    return filas;
}

// The upper-cased names found by the address of the text that names them (checked against the
// text, which a composed name may reuse): a print reads tens of columns of thousands of rows.
static const QString& NombreMayusculas(const char* Columna)
{
    // The address alone does not prove the name: a temporary such as "X_" + col may sit where an
    // earlier one did. The returned reference holds only until the next call, which may insert and
    // move the entries.
    thread_local QHash<const char*, QPair<QByteArray, QString>> nombres;
    auto it = nombres.find(Columna);
    if (it == nombres.end())
        it = nombres.insert(Columna, {QByteArray(Columna), QString::fromLatin1(Columna).toUpper()});
    else if (it->first != Columna)
        *it = {QByteArray(Columna), QString::fromLatin1(Columna).toUpper()};
    return it->second;
}

QVariant ValorDocumentoCompra(const QVariantMap& Fila, const char* Columna)
{
    return Fila.value(NombreMayusculas(Columna));
}

void PonerTotalesDocumentoCompra(QVariantMap& Cabecera, const TTotalesPedidoC& t, const char* ColumnaTotal)
{
    // These keys keep the case written here, so ValorDocumentoCompra, which looks for upper-cased
    // names, does not find them in the printed row.
    const std::pair<const char*, const TImporte*> importes[] = {
        {"ImporteDtoComercial", &t.ImporteDtoComercial}, {"ImporteDtoEspecial", &t.ImporteDtoEspecial},
        {"ImporteDtoPPago", &t.ImporteDtoPPago}, {"ImporteRgoFinanciacion", &t.ImporteRgoFinanciacion},
        {"Subtotal", &t.Subtotal}, {"BaseImponible", &t.BaseImponible}, {"Impuestos", &t.Impuestos},
        {ColumnaTotal, &t.TotalPedido}};
    for (const auto& [nombre, importe] : importes)
        Cabecera[QLatin1String(nombre)] = importe->ADouble();
}

TRespuestaCompra::TRespuestaCompra(const TSqlResult& r) : m_filas(r.rows)
{
    for (const auto& c : r.columns)
        m_nombres << c.name;
}

QVariant TRespuestaCompra::Valor(int Fila, const char* Columna) const
{
    // Wraps the caller's text without copying it, for the search alone; the insertion below makes
    // its own copy because the key outlives the call.
    const QByteArray clave = QByteArray::fromRawData(Columna, qsizetype(std::strlen(Columna)));
    auto it = m_indices.constFind(clave);
    if (it == m_indices.constEnd()) {
        // A missing name is stored as -1, so it too is searched just once, and reads as an invalid
        // value. With repeated names the first column wins. Fila must lie between 0 and Filas() -
        // 1.
        int c = -1;
        for (int i = 0; i < m_nombres.size() && c < 0; ++i)
            if (m_nombres[i].compare(QLatin1String(Columna), Qt::CaseInsensitive) == 0)
                c = i;
        it = m_indices.insert(QByteArray(Columna), c);
    }
    return *it < 0 ? QVariant() : m_filas[Fila].value(*it);
}

QString DescripcionDocumentoCompra(const QString& Composicion, const QString& Descripcion, const QString& Ampliada,
                                   const QString& Gama, const QString& TituloGama)
{
    const QString composicion =
        Composicion.trimmed().isEmpty() ? QStringLiteral("Descripcion+DescripcionAmpliada") : Composicion;
    const QStringList partes = composicion.split(QLatin1Char('+'));
    // With no extended text, the layout "DescripcionAmpliada" prints the short description "Eje",
    // while "Descripcion+DescripcionAmpliada" prints "Eje" and an empty entry: of the two closing
    // CR LF only the last is cut, so one remains.
    const QString extendida =
        !Ampliada.isEmpty() ? Ampliada : (partes.contains(QLatin1String("Descripcion")) ? QString() : Descripcion);
    QString texto;
    for (const QString& parte : partes) {
        if (parte == QLatin1String("Descripcion"))
            texto += Descripcion + kCRLF;
        else if (parte == QLatin1String("DescripcionAmpliada"))
            texto += extendida + kCRLF;
        else if (parte == QLatin1String("GamaControl") && Gama > QLatin1String(" "))
            texto += TituloGama + Gama + kCRLF;
    }
    if (texto.endsWith(kCRLF))
        texto.chop(kCRLF.size());
    return texto;
}

QString ImpresoProveedorDocumento(const QString& Instrucciones, const QString& Clave, const QString& Sufijo,
                                  bool SalidaPDF)
{
    // Only the most specific key is looked up, since it replaces the others even when empty:
    // suffix "2" to a PDF reads Clave + "EMail2" and nothing else.
    const QString base = SalidaPDF ? Clave + QStringLiteral("EMail") : Clave;
    return ValorClave(Sufijo.isEmpty() ? base : base + Sufijo, Instrucciones);
}

QByteArray TTablasDocumentoCompra::IndiceLineas() const
{
    // The constructor calls this while it builds the line declaration, so m_clave has to stay the
    // first member initialised.
    return m_clave.toLatin1() + ";Linea;LineaMemo";
}

bool TTablasDocumentoCompra::Grabar(TSqlConnection& General, const QString& TablaCabecera,
                                    const QString& TablaLineas, const TFilasDocumentoCompra& Filas,
                                    QString& Error) const
{
    return GrabarTablaListado(General, TablaCabecera, m_columnasCabecera, Filas.Cabeceras, Error) &&
           GrabarTablaListado(General, TablaLineas, m_columnasLineas, Filas.Lineas, Error);
}

bool LeerEnteroDocumento(const QVariant& v, qint64& n)
{
    if (!v.isValid() || v.isNull())
        return false;
    bool ok = false;
    // Going through text and double accepts " 30 ", "30.0" and "3E1" as 30 and refuses "30.5" and
    // empty text. The finite test is needed because infinity equals its own floor. On false n is
    // left untouched.
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d) || d != std::floor(d))
        return false;
    n = qint64(d);
    return true;
}

bool LeerCodigoOF(const QString& Codigo, qint64& Orden, qint64& Secuencia)
{
    // Orden may already be set when the sequence turns out unreadable, so the two numbers count
    // only after true.
    return EsDestinoOF(Codigo) && LeerEnteroDocumento(DatoDestino(QStringLiteral("OF"), Codigo), Orden) &&
           LeerEnteroDocumento(DatoDestino(QStringLiteral("SEC"), Codigo), Secuencia);
}

bool LeerOperacionesOF(TSqlConnection& Empresa, const QStringList& Codigos, TOperacionesOF& Operaciones,
                       QString& Error)
{
    // Each order is asked for once, in order of appearance: OF:120/10, OF:120/30 and OF:7/10 give
    // 120 and 7.
    QList<qint64> ordenes;
    QSet<qint64> vistas;
    for (const QString& codigo : Codigos) {
        qint64 orden = 0, secuencia = 0;
        if (LeerCodigoOF(codigo, orden, secuencia) && !vistas.contains(orden)) {
            vistas.insert(orden);
            ordenes << orden;
        }
    }
    // The condition names orders only, so every operation of an order comes back and the caller
    // picks its sequence by key. Operaciones is added to, not cleared, and after a failure may
    // hold the slices already read.
    for (const QVariantList& trozo : TrozosLista(ordenes)) {
        const TSqlResult r = Empresa.Execute(
            QStringLiteral("SELECT OO.NumeroOrden, OO.NumeroSecuencia, OO.CodigoGama, OO.CodigoComponente, "
                           "OO.NumeroOperacion, O.CodigoRuta, AC.Codigo AS X_Componente, "
                           "AC.UnidadMedida AS X_UnidadMedida, AC.CodigoEnvaseInterno AS X_Envase, "
                           "AC.CantidadPorEnvaseInterno AS X_PorEnvase FROM OORDEN OO "
                           "LEFT JOIN ORDEN O ON O.Numero = OO.NumeroOrden "
                           "LEFT JOIN ARTICULO AC ON AC.Codigo = OO.CodigoComponente "
                           "WHERE OO.NumeroOrden IN (") +
                MarcadoresLista(int(trozo.size())) + QLatin1Char(')'),
            trozo);
        if (!r.ok) {
            Error = r.error;
            return false;
        }
        for (const QVariantMap& f : FilasDocumentoCompra(r))
            Operaciones.insert({ValorDocumentoCompra(f, "NumeroOrden").toLongLong(),
                                ValorDocumentoCompra(f, "NumeroSecuencia").toLongLong()},
                               f);
    }
    return true;
}
