// The checks of a delivery-note line as the user leaves a column or posts it, and the lists the
// window offers for a line and a header: versions, lots, shipping addresses and the
// traceability references of the quality certificates.
#include "sales/deliverynotes/ServicioAlbaranes.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Importe.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/dataset/Field.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/TMDAlmacen.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace
{

// A check of a column runs when that column is left or on the post (no column).
bool Toca(const QString& Columna, std::initializer_list<const char*> Campos)
{
    // An empty column is the post, so a check guarded by this runs there whatever fields it names.
    // Leaving "Cantidad" answers true just for the checks that list it, and case is ignored, so
    // "cantidad" matches too.
    if (Columna.isEmpty())
        return true;
    for (const char* c : Campos)
        if (Columna.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Works on its own copy, so the caller's list stays as it was. Empty entries go first, as one
// would show as a blank line once the list is joined. The sort is by text, not by number: "120/1"
// comes before "45/2".
QStringList SinRepetirOrdenadas(QStringList Lista)
{
    Lista.removeAll(QString());
    Lista.removeDuplicates();
    std::sort(Lista.begin(), Lista.end());
    return Lista;
}

} // namespace

// ComprobarLinea compares a typed commission type with these texts exactly, capitals included.
const QStringList TServicioAlbaranes::TiposComision = {QStringLiteral("Porcentaje"), QStringLiteral("Importe por Cantidad"),
                                                        QStringLiteral("Importe Fijo")};

// The general parameters as the sales module reads them.
QString TServicioAlbaranes::ParametroGeneral(const QString& Campo)
{
    // The sales module's own reader wins when it is set, and the data module answers otherwise.
    // With neither, the parameter reads as empty, so a test against "SI" fails and the option
    // counts as off.
    if (m_facturacion.ParametroGeneralTexto)
        return m_facturacion.ParametroGeneralTexto(Campo);
    return ModuloDatos ? ModuloDatos->ParamGeneralTexto(Campo) : QString();
}

// Returns the first column of the rows as text. A failed query gives the same empty list as one
// without rows, so callers cannot tell them apart and simply find nothing to follow.
QStringList TServicioAlbaranes::ValoresColumna(const QString& Sql, const QVariantList& Valores)
{
    QStringList valores;
    const TSqlResult r = m_db->Conexion().Execute(Sql, Valores);
    if (r.ok)
        for (const auto& f : r.rows)
            valores << f.value(0).toString();
    return valores;
}

// ---------------------------------------------------------------------------------------------
// Line checks

TComprobacionLinea TServicioAlbaranes::ComprobarLinea(const QVariantMap& Cabecera, QVariantMap& Linea,
                                                      const QVariantMap& Anterior, const QString& Columna)
{
    // Problems are gathered in one result instead of stopping at the first, so the user sees them
    // together. Linea is changed in place: the article check may rewrite its code, version,
    // description or tax rate, and the caller must go on with the changed map.
    TComprobacionLinea r;
    const TParametrosAlmacen& stock = m_almacen.Parametros();
    const int cliente = Cabecera.value("CodigoCliente").toInt();
    const QString almacen = Linea.value("CodigoAlmacenSalida").toString().trimmed();
    const QString ubicacion = Linea.value("Ubicacion").toString().trimmed();
    // Toca comes first so that the query runs only on leaving this column or on the post. A blank
    // warehouse passes, and so does a blank location below.
    if (Toca(Columna, {"CodigoAlmacenSalida"}) && !almacen.isEmpty() &&
        Valor(QStringLiteral("SELECT COUNT(*) FROM NALMACEN WHERE Codigo = ?"), {almacen}).toInt() == 0)
        r.Errores << QStringLiteral("No existe el Almacén");
    if (Toca(Columna, {"Ubicacion"}) && !ubicacion.isEmpty() &&
        Valor(QStringLiteral("SELECT COUNT(*) FROM UBICCION WHERE Ubicacion = ?"), {ubicacion}).toInt() == 0)
        r.Errores << QStringLiteral("¡No existe la Ubicacion!");

    // The code is replaced here when it turns out to be the customer's own, and the version, lot
    // and minimum-quantity checks further down use the result. On leaving another column nothing
    // is resolved, and they take the code the line already holds.
    QString articulo = Linea.value("CodigoArticulo").toString().trimmed();
    if (Toca(Columna, {"CodigoArticulo"}) && !articulo.isEmpty()) {
        QString propio;
        // The readings of the code are tried in a fixed order: a known code, a work order, then
        // AltaArticulo. The "OT:" test has to stay ahead of the last one, or a work-order
        // reference would reach AltaArticulo as if it were an article code.
        if (m_almacen.ExisteCodigoClienteArticulo(cliente, articulo, propio)) {
            articulo = propio;
            Linea.insert("CodigoArticulo", articulo);
            const QVariantMap a =
                Fila(QStringLiteral("SELECT Version, TextoAviso FROM ARTICULO WHERE Codigo = ?"), {articulo});
            // The comparison uses the translated code: if the line held A1 and the user types the
            // customer's code for A1, nothing has changed and the version stays. The post leaves
            // the version alone too, so one the user chose on purpose is not replaced by the
            // article's.
            const bool cambiado = articulo != Anterior.value("CodigoArticulo").toString();
            if (!Columna.isEmpty() && cambiado && stock.ControlVersion == QLatin1String("SI"))
                Linea.insert("Version", a.value("Version").toString());
            r.TextoAviso = a.value("TextoAviso").toString();
        } else if (articulo.contains(QLatin1String("OT:"))) {
            // A zero means that no order number could be read from the text, so it is refused
            // without asking the database.
            const int orden = OrdenTrabajo(articulo);
            if (orden == 0 ||
                Valor(QStringLiteral("SELECT COUNT(*) FROM ORDENF WHERE NumeroOrden = ?"), {orden}).toInt() == 0)
                r.Errores << QStringLiteral("¡No existe la Orden de Trabajo!");
        } else if (m_almacen.AltaArticulo(articulo)) {
            // Once AltaArticulo accepts the code, the line takes the article's description over
            // whatever it had, and the sales tax rate for this customer. No series regime is known
            // here, so an empty one is passed.
            Linea.insert("Descripcion",
                         Valor(QStringLiteral("SELECT Descripcion FROM ARTICULO WHERE Codigo = ?"), {articulo}));
            Linea.insert("PorcentajeIVA", m_almacen.PorcentajeIVAVenta(cliente, articulo, {}));
        } else {
            r.Errores << QStringLiteral("¡ No existe el artículo !");
        }
    }

    // Stock of the version or lot typed: a warning only, the goods may be on their way.
    const QString version = Linea.value("Version").toString().trimmed();
    const QString lote = Linea.value("NumeroLote").toString().trimmed();
    if (Toca(Columna, {"Version"}) && stock.ControlVersion == QLatin1String("SI") && !version.isEmpty() &&
        !m_almacen.ExisteVersion(articulo, version))
        r.Avisos << QStringLiteral("No hay existencias del Artículo/Versión ") + articulo + QLatin1Char('/') + version;
    if (Toca(Columna, {"NumeroLote"}) && stock.ControlNumeroLote == QLatin1String("SI") && !lote.isEmpty() &&
        !m_almacen.ExisteNumeroLote(articulo, lote))
        r.Avisos << QStringLiteral("No hay existencias del Artículo/Lote ") + articulo + QLatin1Char('/') + lote;

    const double cantidad = Linea.value("Cantidad").toDouble();
    const double importe = Linea.value("Importe").toDouble();
    // A tax-authority invoice line needs a description.
    if (Columna.isEmpty() && r.Valida() && Linea.value("Descripcion").toString().trimmed().isEmpty() &&
        (cantidad != 0 || importe != 0) &&
        (ParametroGeneral(QStringLiteral("TieneTicketBAI")) == QLatin1String("SI") ||
         ParametroGeneral(QStringLiteral("TieneSDH")) == QLatin1String("SI")))
        r.Errores << QStringLiteral("¡Debe introducir la descripción de la línea!");
    // A minimum of 0 means the article has none. With a minimum of 50, a quantity of 20 gives the
    // warning and 50 does not; being a warning, it does not stop the line.
    if (Toca(Columna, {"Cantidad"}) && cantidad != 0 && !articulo.isEmpty()) {
        const double minima =
            Valor(QStringLiteral("SELECT CantidadMinimaEnvio FROM ARTICULO WHERE Codigo = ?"), {articulo}).toDouble();
        if (minima != 0 && cantidad < minima)
            r.Avisos << QStringLiteral("La Cantidad introducida es inferior a la Cantidad Mínima de Envio del Artículo ") +
                            articulo;
    }
    // The rates are tested before the customer's origin is read, so a line with both at 0 costs no
    // query. On the post the test covers a rate that came from the article and was never typed.
    if (Toca(Columna, {"PorcentajeIVA", "PorcentajeRgo"}) &&
        (Linea.value("PorcentajeIVA").toDouble() != 0 || Linea.value("PorcentajeRgo").toDouble() != 0) &&
        Valor(QStringLiteral("SELECT Origen FROM CLIENTE WHERE Codigo = ?"), {cliente}).toString() ==
            QLatin1String("Extracomunitario"))
        r.Errores << QStringLiteral("¡Una operación Extracomunitaria no puede llevar IVA (ni Recargo de Equivalencia)!");
    // Checked only on leaving the column: the extra test on Columna takes it out of the post, so a
    // stored line with another commission text can still be saved.
    const QString comision = Linea.value("TipoComision").toString();
    if (Toca(Columna, {"TipoComision"}) && !Columna.isEmpty() && !comision.isEmpty() &&
        !TiposComision.contains(comision))
        r.Errores << QStringLiteral("¡ El valor \"") + comision +
                         QStringLiteral("\" de la columna \"Tipo Comisión\" no es correcto !");
    // Imports of orders or data skip the credit test, and so does a line without an amount.
    if (Toca(Columna, {"Importe"}) && importe != 0 && !EsImportacionPedidos && !EsImportacionDatos)
        ComprobarRiesgo(Cabecera, Linea, Anterior, r);
    return r;
}

// The credit test of a changed amount: the sales module's one rule for document lines.
void TServicioAlbaranes::ComprobarRiesgo(const QVariantMap& Cabecera, const QVariantMap& Linea,
                                         const QVariantMap& Anterior, TComprobacionLinea& Resultado)
{
    // The answer goes to the warnings and not to the errors, so exceeding the customer's credit
    // does not by itself refuse the line. Both the new and the former line are passed, as the test
    // concerns the change between them.
    Resultado.Avisos << m_facturacion.AvisosRiesgoLinea(Cabecera.value("CodigoCliente").toInt(),
                                                        Cabecera.value("Cambio").toDouble(), Linea, Anterior);
}

// ---------------------------------------------------------------------------------------------
// Lists of a line

QStringList TServicioAlbaranes::VersionesArticulo(const QString& CodigoArticulo)
{
    // The article's current version comes first, so a list built from this can offer it as the
    // default. With Version B and OtrasVersiones holding A, B, a blank line and C, the result is
    // B, A, C. An unknown article gives a single empty entry, while a blank code gives none.
    QStringList versiones;
    if (CodigoArticulo.trimmed().isEmpty())
        return versiones;
    const QVariantMap a =
        Fila(QStringLiteral("SELECT Version, OtrasVersiones FROM ARTICULO WHERE Codigo = ?"), {CodigoArticulo});
    versiones << a.value("Version").toString();
    // Line ends may be CR LF or LF alone. The trimmed text is used both for the duplicate test and
    // for the entry, so " B" does not appear beside "B".
    for (const QString& v : a.value("OtrasVersiones").toString().split(QRegularExpression(QStringLiteral("\r?\n"))))
        if (!v.trimmed().isEmpty() && !versiones.contains(v.trimmed()))
            versiones << v.trimmed();
    return versiones;
}

QList<QVariantList> TServicioAlbaranes::LotesDisponibles(const QVariantMap& Linea)
{
    // The stock module answers with text, one lot per line and its fields separated by semicolons;
    // this turns it into rows of lot number, quantity as a number and a third field that
    // ElegirLotes shows as the expiry date.
    QList<QVariantList> lotes;
    const QString lista = m_almacen.ListaNumerosLote(
        Linea.value("CodigoAlmacenSalida").toString(), Linea.value("CodigoArticulo").toString(), QString(),
        Linea.value("Cantidad").toDouble(), QStringLiteral("Venta"), Linea.value("Version").toString());
    for (const QString& l : lista.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts)) {
        const QStringList c = l.split(QLatin1Char(';'));
        // Reading by value() gives an empty text for a field the line lacks, so a short line
        // yields an incomplete row instead of an access out of range.
        lotes << QVariantList{c.value(0), TextoANumero(c.value(1)), c.value(2)};
    }
    return lotes;
}

QList<QPair<QString, double>> TServicioAlbaranes::ElegirLotes(const QVariantMap& Linea)
{
    // Rows go to the list viewer with bars between fields, not the semicolons LotesDisponibles
    // reads. The quantity is written as text here and read back as a number below, so both
    // conversions must keep agreeing.
    QStringList filas;
    for (const QVariantList& l : LotesDisponibles(Linea))
        filas << l.value(0).toString() + QLatin1Char('|') + FieldText::FloatToStr(l.value(1).toDouble()) +
                     QLatin1Char('|') + l.value(2).toString();
    // The field definitions must keep the order and the number of the fields joined above: lot
    // number, quantity, expiry date. The viewer opens for consultation with multiple selection,
    // and its answer is read back in the same row format.
    const QString elegidos = m_almacen.MantenimientoLista(
        QStringLiteral("Titulo=Selección de Numeros de Lote\r\nNumeroCampos=3\r\nDefinicionCampos=NumeroLote,ftString,"
                       "20;Cantidad,ftFloat,0;FechaCaducidad,ftDateTime,0\r\nModo=Consulta\r\nOpciones=Multiseleccion"),
        filas.join(QStringLiteral("\r\n")));
    QList<QPair<QString, double>> lotes;
    // Choosing nothing returns an empty text, which gives an empty list. The expiry date was there
    // to help the user choose and is dropped from the result.
    for (const QString& f : elegidos.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts)) {
        const QStringList c = f.split(QLatin1Char('|'));
        lotes << qMakePair(c.value(0), TextoANumero(c.value(1)));
    }
    return lotes;
}

QString TServicioAlbaranes::TextoCantidadVenta(const QString& CodigoArticulo, double Cantidad)
{
    // The unit of an article is asked for once and then kept by code, because the grid wants this
    // text whenever it draws a quantity cell. An article without a unit is kept as well, with an
    // empty text, and is not asked for again.
    auto it = m_unidadesVenta.find(CodigoArticulo);
    if (it == m_unidadesVenta.end()) {
        QString medida, compra, venta;
        m_almacen.TextosUnidades(CodigoArticulo, medida, compra, venta);
        // The sales unit is preferred, and the unit of measure stands in when the article has
        // none.
        it = m_unidadesVenta.insert(CodigoArticulo, venta.isEmpty() ? medida : venta);
    }
    // Two decimals and a decimal comma whatever the workstation's language: 12.5 with the unit
    // "kg" reads "12,50 kg", and without a unit "12,50".
    const QString numero = QLocale(QLocale::Spanish).toString(Cantidad, 'f', 2);
    return it->isEmpty() ? numero : numero + QLatin1Char(' ') + *it;
}

// ---------------------------------------------------------------------------------------------
// Shipping addresses

QList<QPair<QString, QString>> TServicioAlbaranes::DireccionesEnvio(int CodigoCliente)
{
    // The customer's addresses of type "Envio" as pairs of code and street, ordered by code. A
    // failed query gives an empty list.
    QList<QPair<QString, QString>> direcciones;
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT CodigoDireccion, Direccion FROM DIRCCION WHERE CodigoCliente = ? AND Tipo = ? "
                       "ORDER BY CodigoDireccion"),
        {CodigoCliente, QStringLiteral("Envio")});
    if (r.ok)
        for (const auto& f : r.rows)
            direcciones << qMakePair(f.value(0).toString(), f.value(1).toString());
    return direcciones;
}

bool TServicioAlbaranes::CopiarDireccionEnvio(int CodigoCliente, const QVariant& CodigoDireccion, QVariantMap& Cabecera)
{
    // The code alone does not identify an address: customer and type are part of the search. When
    // nothing matches, the header is left untouched and the answer is false.
    const QVariantMap d =
        Fila(QStringLiteral("SELECT * FROM DIRCCION WHERE CodigoCliente = ? AND Tipo = ? AND CodigoDireccion = ?"),
             {CodigoCliente, QStringLiteral("Envio"), CodigoDireccion.toString()});
    if (d.isEmpty())
        return false;
    Cabecera.insert("CodigoDireccionEnvio", d.value("CodigoDireccion"));
    // These fields have the same name in the address and in the header, so one list serves for
    // both. A field empty in the address also overwrites the header's, which keeps parts of two
    // addresses from mixing.
    for (const char* campo :
         {"Nombre", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion", "Provincia", "Pais", "CodigoPais"})
        Cabecera.insert(QString::fromLatin1(campo), d.value(QString::fromLatin1(campo)));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Quality-certificate references

QString TServicioAlbaranes::ReferenciasTrazabilidad(int CodigoCliente, const QString& CodigoArticulo,
                                                    const QString& NumeroLote)
{
    // A certificate is traced by article and lot, so without either there are no references.
    if (CodigoArticulo.isEmpty() || NumeroLote.isEmpty())
        return {};
    // A customer with no specification for this article gets the references. One that has it gets
    // them only when its first value is "SI".
    const QVariant especificacion =
        m_almacen.MirarEspecificacionCliente(CodigoCliente, CodigoArticulo, QStringLiteral("EmitirCertificadoCalidad"));
    if (!especificacion.isNull() && especificacion.toList().value(0).toString() != QLatin1String("SI"))
        return {};
    // In the "Ultima Inspeccion" mode the movements of the article count whatever their lot;
    // otherwise, or when the link is not set, only those of this lot do.
    const bool soloArticulo = Enlaces.ModoBusquedaCertificados &&
                              Enlaces.ModoBusquedaCertificados() == QLatin1String("Ultima Inspeccion");
    QString sql = QStringLiteral("SELECT TipoMovimiento, NumeroDocumento, LineaDocumento FROM MOVIMTO "
                                 "WHERE CodigoArticulo = ?");
    QVariantList valores{CodigoArticulo};
    // The condition and its value are added together, so the placeholders and the list of values
    // keep the same number and order.
    if (!soloArticulo) {
        sql += QStringLiteral(" AND NumeroLote = ?");
        valores << NumeroLote;
    }
    sql += QStringLiteral(" ORDER BY CodigoArticulo, NumeroLote, Fecha, Hora, Numero");
    const TSqlResult r = m_db->Conexion().Execute(sql, valores);
    QStringList referencias;
    if (r.ok)
        for (const auto& f : r.rows) {
            const QString tipo = f.value(0).toString();
            const QString documento = f.value(1).toString();
            if (tipo == QLatin1String("EOF"))
                referencias << ReferenciasOrdenFabricacion(f.value(1).toInt());
            else if (tipo == QLatin1String("EC"))
                referencias << documento + QLatin1Char('/') + f.value(2).toString() << documento;
        }
    // Several movements of one order or document repeat the same references, so they are reduced
    // to one of each before being joined, one per line.
    return SinRepetirOrdenadas(referencias).join(QStringLiteral("\r\n"));
}

// A manufacturing order covers all its operations, and brings the goods receipts of the lots
// of its components. The order and receipt tables belong to areas an installation may not
// have: without them there is nothing more to trace.
QStringList TServicioAlbaranes::ReferenciasOrdenFabricacion(int NumeroOrden)
{
    const QString orden = QString::number(NumeroOrden);
    // For order 45 this is the single entry "OF:45/0,OF:45/9999": the comma is part of the text,
    // and the two ends stay together through the later sort.
    QStringList referencias{QStringLiteral("OF:") + orden + QStringLiteral("/0,OF:") + orden + QStringLiteral("/9999")};
    const auto catalogo = TSqlCatalogue::Create(m_db->Conexion());
    if (!catalogo->TableExists(QStringLiteral("CORDEN")) || !catalogo->TableExists(QStringLiteral("LENTRADA")))
        return referencias;
    // Only components of type "Pieza" are followed, each once even when several rows of the order
    // use it.
    const QStringList componentes =
        ValoresColumna(QStringLiteral("SELECT DISTINCT CodigoComponente FROM CORDEN WHERE NumeroOrden = ? AND Tipo = ?"),
                       {NumeroOrden, QStringLiteral("Pieza")});
    for (const QString& componente : componentes) {
        // The lots really used are those in the SOF movements whose document is this order, since
        // the component list holds no lot.
        const QStringList lotes = ValoresColumna(
            QStringLiteral("SELECT DISTINCT NumeroLote FROM MOVIMTO WHERE TipoMovimiento = ? AND NumeroDocumento = ? "
                           "AND CodigoArticulo = ?"),
            {QStringLiteral("SOF"), NumeroOrden, componente});
        for (const QString& lote : lotes) {
            // Receipts are written as record/line, the same form an EC movement gives, so a
            // receipt reached both ways is reduced to one. The search ends here: a component made
            // in another order is not followed into that order. A failed query just adds nothing.
            const TSqlResult e = m_db->Conexion().Execute(
                QStringLiteral("SELECT DISTINCT NumeroRegistro, Linea FROM LENTRADA WHERE CodigoArticulo = ? "
                               "AND NumeroLote = ?"),
                {componente, lote});
            if (e.ok)
                for (const auto& f : e.rows)
                    referencias << f.value(0).toString() + QLatin1Char('/') + f.value(1).toString();
        }
    }
    return referencias;
}
