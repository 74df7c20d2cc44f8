/*
 * Gives the exchange its common ground: the connection, the modules of other areas, query reading
 * and the saving of a finished document. Everything runs on the connection and database of the EDI
 * module handed to the constructor, which is kept as a plain pointer and must stay valid while
 * this object is used. Reads go down one path, from FilaCabecera and LeerDatosPropios through
 * Filas to the connection. Filas shows the notice of a failed query, so its callers just return
 * false.
 */
#include "edi/exchange/TIntercambioOdette.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "edi/exchange/BloquesZoveNetXML.h"
#include "edi/exchange/ModuloDeIntercambio.h"
#include "edi/messages/TMDOdette.h"
#include "platform/db/SqlConnection.h"
#include "purchasing/orders/TMDCompras.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/quotes/TMDOfertas.h"
#include "stock/TMDAlmacen.h"

TIntercambioOdette::TIntercambioOdette(TMDOdette* Odette, QObject* Owner)
    : QObject(Owner)
    , m_odette(Odette)
{
}

TSqlConnection& TIntercambioOdette::Conexion() const
{
    return m_odette->Conexion();
}

TMDAlmacen& TIntercambioOdette::Almacen()
{
    // The factory builds the module on the EDI module's database with this object as its owner, as
    // the three accessors below do.
    return ModuloDe(MDAlmacen(), m_almacen, m_odette->Database(),
                    [this] { return new TMDAlmacen(this, m_odette->Database()); });
}

TMDFacturacion& TIntercambioOdette::Facturacion()
{
    return ModuloDe(MDFacturacion(), m_facturacion, m_odette->Database(),
                    [this] { return new TMDFacturacion(this, m_odette->Database()); });
}

TMDOfertas& TIntercambioOdette::Ofertas()
{
    return ModuloDe(MDOfertas(), m_ofertas, m_odette->Database(),
                    [this] { return new TMDOfertas(m_odette->Database(), this); });
}

TMDCompras& TIntercambioOdette::Compras()
{
    return ModuloDe(MDCompras(), m_compras, m_odette->Database(),
                    [this] { return new TMDCompras(m_odette->Database(), this); });
}

// On failure Resultado keeps what it held, so it means something only after true.
bool TIntercambioOdette::Filas(const QString& Sql, const QVariantList& Valores,
                               QList<QVariantMap>& Resultado)
{
    const TSqlResult r = Conexion().Execute(Sql, Valores);
    if (!r.ok) {
        MensajeAviso(r.error);
        return false;
    }
    Resultado = FilasAMapas(r);
    return true;
}

// Sql must take exactly one bound value, the number. A missing document still gives true with an
// empty map, so the caller has to test Fila itself.
bool TIntercambioOdette::FilaCabecera(const QString& Sql, int Numero, QVariantMap& Fila)
{
    QList<QVariantMap> filas;
    if (!Filas(Sql, {Numero}, filas))
        return false;
    Fila = filas.isEmpty() ? QVariantMap() : filas.first();
    return true;
}

bool TIntercambioOdette::LeerDatosPropios(QVariantMap& Propios)
{
    QList<QVariantMap> filas;
    if (!Filas(QStringLiteral(
                   "SELECT CIF, RazonSocial, Direccion, CodigoPostal, Provincia, Poblacion, "
                   "DatosRegistroMercantil, CodigoProvincia, Telefono, FAX, PersonaContacto, "
                   "DtosCascadaVenta "
                   "FROM PARAGENE"),
               {}, filas))
        return false;
    Propios = filas.isEmpty() ? QVariantMap() : filas.first();
    // Trimmed first, so a tax identifier of blanks alone counts as missing; Propios is already
    // filled by then.
    if (Campo(Propios, QStringLiteral("CIF")).toString().trimmed().isEmpty()) {
        MensajeAviso(QStringLiteral("Debe definir el CIF de su empresa en Parámetros Globales"));
        return false;
    }
    return true;
}

QHash<QPair<int, QString>, QString>
TIntercambioOdette::CodigosAlternativosCliente(const QList<QPair<int, QString>>& Pares)
{
    QHash<QPair<int, QString>, QString> codigos;
    const QString campo = QStringLiteral("CodigoAlternativo");
    const auto leidos = Almacen().MirarEspecificacionesCliente(Pares, campo);
    for (const auto& par : Pares) {
        // A repeated pair is resolved once: (7, "A"), (7, "A"), (7, "B") give two entries.
        if (codigos.contains(par))
            continue;
        // A pair the batch does not answer as spelt is asked alone.
        const QVariant v = leidos.contains(par)
                               ? leidos.value(par)
                               : Almacen().MirarEspecificacionCliente(par.first, par.second, campo);
        // The specification is read as a list whose first element is the code; an empty list
        // stores "", so every requested pair has an entry.
        const QVariantList lista = v.toList();
        codigos.insert(par, lista.isEmpty() ? QString() : lista.first().toString());
    }
    return codigos;
}

QString TIntercambioOdette::Guardar(const TEscritorZoveNetXML& Documento, const QString& Prefijo,
                                    qint64 Numero)
{
    const QString ruta =
        RutaArchivoZoveNet(m_odette->Parametro(QStringLiteral("CarpetaDocumentosZOVENET")),
                           NombreArchivoZoveNet(Prefijo, Numero));
    // The path is returned only once the document is written, so "" is the failure mark.
    if (!Documento.Guardar(ruta)) {
        MensajeAviso(QStringLiteral("No se ha podido escribir el archivo ") + ruta);
        return {};
    }
    return ruta;
}
