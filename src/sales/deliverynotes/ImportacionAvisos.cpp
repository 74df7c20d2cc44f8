/*
 * Turns notices into delivery-note text, has the sales module write it, then links the notices and
 * weighs the note. Importar checks the request, loads the billed customer into m_cliente and,
 * inside one transaction, locks each notice, collects its lines, calls GenerarAlbaran and stores
 * links and weight. The functions that build header and lines read m_cliente, so it has to be
 * loaded before they run. The pairs of a line are joined by "|", while header pairs and whole
 * lines are separated by CRLF.
 */
#include "sales/deliverynotes/ImportacionAvisos.h"
#include "platform/base/Reloj.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "platform/db/SqlConnection.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "sales/deliverynotes/ProgresoProceso.h"
#include "sales/deliverynotes/ServicioAlbaranes.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/TMDAlmacen.h"

namespace
{
QString Par(const char* Nombre, const QVariant& Valor)
{
    return TMDFacturacion::ParRegistro(QString::fromLatin1(Nombre), Valor);
}

// The work parts of a notice's work order, with the contract's repair discount, the
// operator's name, the operation and the order's price per kilometre.
const QString kPartesTrabajo = QStringLiteral(
    "SELECT P.NumeroOrden, P.CodigoOperario, P.Tarifa, P.Fecha, P.Tiempo, P.Importe, C.DtoReparacion, "
    "O.Nombre, P.ImporteGastos, P.Kilometros, P.CodigoOperacion, B.Descripcion, D.PrecioKilometro "
    "FROM PARTEF P JOIN AVISO A ON P.NumeroOrden = A.NumeroOrden "
    "JOIN ORDENF D ON D.NumeroOrden = P.NumeroOrden "
    "LEFT OUTER JOIN CONTINS C ON A.NumeroContrato = C.NumeroContrato "
    "LEFT OUTER JOIN OPERARIO O ON O.Codigo = P.CodigoOperario "
    "LEFT OUTER JOIN CODIGOOP B ON B.Codigo = P.CodigoOperacion "
    "WHERE P.NumeroOrden = ? AND A.NumeroAviso = ? ORDER BY P.CodigoOperario, O.Nombre, C.DtoReparacion, P.Fecha, P.Hora");

// The columns a new note takes from the customer under the same name.
const char* const kCamposCliente[] = {"CodigoAgente", "CodigoResponsableCuenta", "CodigoMoneda", "Nombre",
                                      "RazonSocial", "Direccion", "CodigoPostal", "Poblacion", "Provincia", "Pais",
                                      "CodigoPais", "CIF", "DtoPPago", "RgoFinanciacion", "DtoComercial",
                                      "CodigoAgrupacion", "CodigoEntidad", "CodigoSucursal", "DigitosControl",
                                      "NumeroCuenta", "Incoterms", "CodigoTransporte", "Reexpedidor",
                                      "CodigoReexpedidor"};
} // namespace

// Today's date is taken once, at midnight, so the header's date and the commission lookups agree
// even when an import runs past midnight. The database and the three modules are held, not owned,
// and must outlive this object.
TImportacionAvisos::TImportacionAvisos(TXOQDatabase* Database, TMDFacturacion& Facturacion, TMDAlmacen& Almacen,
                                       TServicioAlbaranes& Servicio)
    : m_db(Database)
    , m_facturacion(Facturacion)
    , m_almacen(Almacen)
    , m_servicio(Servicio)
    , m_hoy(Reloj::Hoy(), QTime(0, 0))
{
}

double TImportacionAvisos::Numero(const QVariant& Valor) const
{
    // Columns may arrive as text or as numbers; text goes through the program's own conversion. A
    // value that is absent altogether gives 0, which LineasMaterial relies on for a short list of
    // conditions.
    return Valor.typeId() == QMetaType::QString ? TextoANumero(Valor.toString()) : Valor.toDouble();
}

// The first row's value of a single-row parameter table (empty without row).
QString TImportacionAvisos::Parametro(const QString& Tabla, const QString& Campo)
{
    // Table and column names cannot be bound as parameters and are joined into the statement, so
    // the table must be one of these two (any other gives empty text) and Campo must be a literal
    // from the code, as it is in the calls below.
    static const QStringList kTablas = {QStringLiteral("PARAGSAT"), QStringLiteral("PARAFABR")};
    if (!kTablas.contains(Tabla))
        return {};
    return ValorATexto(m_servicio.Fila(QStringLiteral("SELECT ") + Campo + QStringLiteral(" FROM ") + Tabla, {})
                           .value(Campo))
        .trimmed();
}

TImportacionAvisos::TCliente TImportacionAvisos::LeerCliente(int Codigo)
{
    TCliente c;
    c.Codigo = Codigo;
    c.Fila = m_servicio.Fila(QStringLiteral("SELECT * FROM CLIENTE WHERE Codigo = ?"), {Codigo});
    c.Existe = !c.Fila.isEmpty();
    c.Agente = c.Fila.value("CodigoAgente").toInt();
    c.Moneda = c.Fila.value("CodigoMoneda").toInt();
    // For a customer that is not found, Cambio stays 1 and Agente and Moneda stay 0. The code is
    // kept all the same, and the lines are still built with it.
    if (c.Existe)
        c.Cambio = m_servicio.CambioMoneda(c.Moneda);
    return c;
}

// Each accepted element is added with a space before it, so the result starts with one: the
// template "Aviso"+NumeroAviso for notice 12 gives " Aviso 12". The split on "+" comes before the
// quotes are looked at, so a literal cannot contain that sign.
QString TImportacionAvisos::TextoDescriptivo(const QString& Plantilla, const QVariantMap& Aviso)
{
    // The only notice columns a template may name directly. DescripcionAviso is handled apart
    // because its column is called Descripcion. An unknown name is skipped and adds nothing, not
    // even the space.
    static const QStringList kCampos = {"NumeroAviso",     "Fecha",           "CodigoArticulo",  "DescripcionArticulo",
                                        "Caracteristica1", "Caracteristica2", "Caracteristica3", "Caracteristica4",
                                        "Caracteristica5"};
    QString texto;
    for (const QString& elemento : Plantilla.split(QLatin1Char('+'))) {
        QString valor;
        if (elemento.contains(QLatin1Char('"')))
            valor = elemento.section(QLatin1Char('"'), 1, 1);
        else if (elemento.trimmed() == QLatin1String("DescripcionAviso"))
            valor = ValorATexto(Aviso.value("Descripcion"));
        else if (kCampos.contains(elemento.trimmed()))
            valor = ValorATexto(Aviso.value(elemento.trimmed()));
        else
            continue;
        texto += QLatin1Char(' ') + valor;
    }
    return texto;
}

// Needs m_cliente loaded, as Importar does before opening the transaction. The customer comes from
// there and not from Aviso, which gives only the remarks.
QString TImportacionAvisos::TextoCabecera(const TDatosImportacionAvisos& Datos, const QVariantMap& Aviso)
{
    const TCliente& c = m_cliente;
    const QDateTime ahora = QDateTime::currentDateTime();
    // The time is stored on the program's empty date, so that Hora carries no day of its own; the
    // day goes in Fecha.
    QStringList h{Par("NumeroAlbaran", Datos.NumeroAlbaran), Par("Fecha", m_hoy),
                  Par("Hora", QDateTime(FechaVacia().date(), ahora.time())), Par("CodigoCliente", c.Codigo)};
    if (c.Existe) {
        const QVariantMap& f = c.Fila;
        for (const char* campo : kCamposCliente)
            h << Par(campo, f.value(QString::fromLatin1(campo)));
        // A payment term set on the series wins over the customer's: series 3 writes 3, series 0
        // writes the customer's CodigoFPago.
        h << Par("CodigoFPago", Datos.FormaPagoSerie != 0 ? QVariant(Datos.FormaPagoSerie) : f.value("CodigoFPago"))
          << Par("Cambio", c.Cambio);
        const QString tipoPortes = f.value("TipoPortes").toString().trimmed();
        const QString general =
            ModuloDatos ? ValorATexto(ModuloDatos->ParamGeneral(QStringLiteral("TipoPortesVenta"))).trimmed() : QString();
        // A customer without a freight type takes the general parameter, which is empty text while
        // ModuloDatos is null. The default freight amount is written only when the customer's own
        // type is "En Factura"; otherwise it is 0.
        h << Par("TipoPortes", tipoPortes.isEmpty() ? general : tipoPortes)
          << Par("ImportePortes", tipoPortes == QLatin1String("En Factura") ? Numero(f.value("ImportePortesPorDefecto")) : 0.0);
        // The entry warehouse goes into the header only for a customer with a consignment
        // warehouse; for the others the pair is left out rather than written empty.
        if (!f.value("CodigoAlmacenConsignacion").toString().trimmed().isEmpty())
            h << Par("CodigoAlmacenEntrada", f.value("CodigoAlmacenConsignacion"));
        const QString aviso = f.value("TextoAviso").toString();
        if (!aviso.trimmed().isEmpty() && ModuloDatos)
            ModuloDatos->MostrarAviso(QStringLiteral("Aviso de Albarán:"), aviso);
    }
    // These pairs are written even when the customer was not found, unlike the block above.
    h << Par("PorcentajeIVAPortes", m_almacen.PorcentajeIVAPortes(c.Codigo, Datos.ModalidadIVASerie))
      << Par("PorcentajeRgoPortes", m_almacen.PorcentajeRgoPortes(c.Codigo, Datos.ModalidadIVASerie))
      << Par("Observaciones", Aviso.value("ObservacionesAlbaran").toString());
    return h.join(kCRLF);
}

// A priced line ends with the sales VAT, surcharge and commission of the billed customer,
// without article.
QString TImportacionAvisos::Linea(const QStringList& Pares, const QString& ModalidadIVASerie, double Cantidad) const
{
    // Cantidad serves only to look up the commission. The quantity written on the line is the
    // caller's own pair, so an expenses line can say 1 while the commission is asked for the hours
    // worked.
    QStringList l = Pares;
    l << Par("PorcentajeIVA", m_almacen.PorcentajeIVAVenta(m_cliente.Codigo, QString(), ModalidadIVASerie))
      << Par("PorcentajeRgo", m_almacen.PorcentajeRgoVenta(m_cliente.Codigo, QString(), ModalidadIVASerie))
      << Par("TipoComision", m_almacen.TipoComisionVenta(QString()))
      << Par("Comision", m_almacen.ComisionVenta(m_cliente.Codigo, m_cliente.Agente, QString(), Cantidad, m_hoy));
    return l.join(QLatin1Char('|'));
}

// Alone it makes a heading record, without price, VAT or commission. The labour and expenses lines
// also use it as the first pair they hand to Linea.
QString TImportacionAvisos::Encabezado(const QString& Texto) const
{
    return Par("Descripcion", Texto);
}

// Writes a heading and then either one line per work part, each followed by its expenses, or, when
// Agrupada, a single total line and a single expenses line. The grouped total is written even if
// the order has no parts, with time and amount 0.
void TImportacionAvisos::LineasManoObra(const QVariantMap& Aviso, bool Agrupada, const QString& Modalidad,
                                        QStringList& Lineas)
{
    const TSqlResult r = m_db->Conexion().Execute(kPartesTrabajo, {Aviso.value("NumeroOrden"), Aviso.value("NumeroAviso")});
    Lineas << Encabezado(QStringLiteral("MANO DE OBRA"));
    if (!r.ok)
        return;
    const bool porDefecto = Parametro(QStringLiteral("PARAFABR"), QStringLiteral("TarifaPTrabajoEnAlbaran")) ==
                            QLatin1String("Por Defecto");
    const double precioHora = TextoANumero(Parametro(QStringLiteral("PARAFABR"), QStringLiteral("PrecioHoraMO")));
    const bool gastosEnCostes = EsSI(Parametro(QStringLiteral("PARAFABR"), QStringLiteral("IncluirGastosEnCostes")));
    // Expenses get a line of their own with quantity 1, so that Importe is the whole amount.
    // Nothing is written when they are 0 or when the parameter does not ask for them.
    const auto gastos = [&](double Importe, double Cantidad) {
        if (Importe > 0 && gastosEnCostes)
            Lineas << Linea({Encabezado(QStringLiteral("Gastos")), Par("Cantidad", 1.0), Par("Importe", Importe)},
                            Modalidad, Cantidad);
    };
    double tiempo = 0, tarifa = 0, totalGastos = 0, importe = 0, dto = 0;
    for (const QVector<QVariant>& p : r.rows) {
        Progreso(QStringLiteral("Importando Partes de Trabajo "));
        // The indexes follow the column order of kPartesTrabajo: 4 is Tiempo, 2 Tarifa, 6
        // DtoReparacion, 8 ImporteGastos, 9 Kilometros and 12 PrecioKilometro. A column inserted
        // in the middle of that SELECT shifts them.
        const double t = Numero(p[4]), tar = Numero(p[2]);
        // Expenses are the part's own plus its kilometres at the order's price: 5 of expenses and
        // 20 km at 0.30 give 5 + 6 = 11.
        const double e = Numero(p[8]) + Numero(p[9]) * Numero(p[12]);
        // The discount comes from the notice's contract and not from the part, so the last one
        // read also serves the grouped line. Without a contract the outer join leaves it null and
        // it counts as 0.
        dto = Numero(p[6]);
        const double imp = m_almacen.CalculaImporteLinea(t, tar, dto, 0, 0, m_cliente.Moneda).ADouble();
        // When grouping, a part only adds to the totals; the lines are written after the loop.
        if (Agrupada) {
            tiempo += t;
            tarifa += tar;
            totalGastos += e;
            importe += imp;
            continue;
        }
        Lineas << Linea({Encabezado(QStringLiteral("Mano obra (") + ValorATexto(p[3]) + QLatin1Char(')')),
                         Par("Cantidad", t), Par("Precio", porDefecto ? precioHora : tar), Par("Dto1", dto),
                         Par("Importe", imp)},
                        Modalidad, t);
        gastos(e, t);
    }
    if (!Agrupada)
        return;
    Lineas << Linea({Encabezado(QStringLiteral("Mano obra (Total)")), Par("Cantidad", tiempo),
                     Par("Precio", porDefecto ? precioHora : tarifa), Par("Dto1", dto), Par("Importe", importe)},
                    Modalidad, tiempo);
    gastos(totalGastos, tiempo);
}

// Price and discounts come from the customer's conditions for each article and quantity, not from
// the material part, which supplies article, description and quantity.
void TImportacionAvisos::LineasMaterial(const QVariantMap& Aviso, const QString& Modalidad, QStringList& Lineas)
{
    Lineas << Encabezado(QStringLiteral("GASTOS MATERIAL"));
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT P.NumeroOrden, P.CodigoArticulo, P.Descripcion, P.Cantidad, P.Precio, C.DtoRecambio, "
                       "P.Importe FROM PARTMATF P JOIN AVISO A ON P.NumeroOrden = A.NumeroOrden "
                       "LEFT OUTER JOIN CONTINS C ON A.NumeroContrato = C.NumeroContrato "
                       "WHERE P.NumeroOrden = ? AND A.NumeroAviso = ? ORDER BY P.NumeroParte"),
        {Aviso.value("NumeroOrden"), Aviso.value("NumeroAviso")});
    if (!r.ok)
        return;
    // Conditions are looked up as of the notice's date, so billing it later does not change its
    // prices.
    const QDateTime fecha = Aviso.value("Fecha").toDateTime();
    for (const QVector<QVariant>& p : r.rows) {
        Progreso(QStringLiteral("Importando Partes de Material "));
        const QString articulo = p[1].toString();
        const double cantidad = Numero(p[3]);
        const QVariantList espec =
            m_almacen.MirarEspecificacionRangoCliente(m_cliente.Codigo, articulo, fecha, cantidad, m_cliente.Cambio).toList();
        // Positions 0 to 3 are the price and the three discounts. A missing position reads as 0,
        // so an empty answer gives price 0 without discounts.
        double precio = Numero(espec.value(0)), d1 = Numero(espec.value(1)), d2 = Numero(espec.value(2)),
               d3 = Numero(espec.value(3));
        // A contract discount on spare parts replaces all three of the customer's instead of
        // adding to them: conditions of 10, 5 and 0 with a contract of 15 become 15, 0 and 0. A
        // contract discount of 0, or no contract, keeps the customer's. This must come before the
        // amount is calculated.
        if (Numero(p[5]) > 0) {
            d1 = Numero(p[5]);
            d2 = d3 = 0;
        }
        const double importe = m_almacen.CalculaImporteLinea(cantidad, precio, d1, d2, d3, m_cliente.Moneda).ADouble();
        Lineas << Linea({Par("CodigoArticulo", articulo), Par("Descripcion", p[2].toString()), Par("Cantidad", cantidad),
                         Par("Precio", precio), Par("Dto1", d1), Par("Dto2", d2), Par("Dto3", d3),
                         Par("Importe", importe)},
                        Modalidad, cantidad);
    }
}

// The goods received for the external units of the notice's work order.
void TImportacionAvisos::LineasExternas(const QVariantMap& Aviso, const QString& Modalidad, QStringList& Lineas)
{
    const int orden = Aviso.value("NumeroOrden").toInt();
    const TSqlResult u =
        m_db->Conexion().Execute(QStringLiteral("SELECT NumeroOrden, Unidad FROM UDADEXT WHERE NumeroOrden = ? ORDER BY Unidad"), {orden});
    // Leaving here keeps the heading off the note when the order has no external units, and
    // guarantees that the IN list below has at least one mark.
    if (!u.ok || u.rows.isEmpty())
        return;
    Lineas << Encabezado(QStringLiteral("MANO DE OBRA"));
    QStringList marcas;
    QVariantList destinos;
    for (const QVector<QVariant>& f : u.rows) {
        marcas << QStringLiteral("?");
        // Goods received for an external unit carry this text as their article code: unit 2 of
        // order 120 is "UE:120/2". Marks and values grow together, one of each per unit.
        destinos << QStringLiteral("UE:%1/%2").arg(orden).arg(f[1].toString());
    }
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT Descripcion, Cantidad, Precio, Dto1, Dto2, Dto3 FROM LENTRADA WHERE CodigoArticulo IN (") +
            marcas.join(QStringLiteral(", ")) + QStringLiteral(") ORDER BY NumeroRegistro, Linea"),
        destinos);
    if (!r.ok)
        return;
    // Price and discounts pass from the goods received to the note unchanged; neither the contract
    // nor the customer's conditions take part. Only the currency, VAT and commission are the
    // customer's.
    for (const QVector<QVariant>& l : r.rows) {
        Progreso(QStringLiteral("Importando Partes de Trabajo "));
        const double cantidad = Numero(l[1]);
        const double importe =
            m_almacen.CalculaImporteLinea(cantidad, Numero(l[2]), Numero(l[3]), Numero(l[4]), Numero(l[5]), m_cliente.Moneda)
                .ADouble();
        Lineas << Linea({Par("Descripcion", l[0].toString()), Par("Cantidad", cantidad), Par("Precio", Numero(l[2])),
                         Par("Dto1", Numero(l[3])), Par("Dto2", Numero(l[4])), Par("Dto3", Numero(l[5])),
                         Par("Importe", importe)},
                        Modalidad, cantidad);
    }
}

// The order of the blocks here is the order of the lines on the note. Each block depends on its
// own parameter, so a notice may give no lines at all, a case Importar has to deal with.
QStringList TImportacionAvisos::LineasAviso(const QVariantMap& Aviso, const QString& ModalidadIVASerie)
{
    QStringList lineas;
    const QString plantilla = Parametro(QStringLiteral("PARAGSAT"), QStringLiteral("LineaAlbaran"));
    if (!plantilla.isEmpty()) {
        const QString texto = TextoDescriptivo(plantilla, Aviso);
        // The 40 characters include the leading space added by TextoDescriptivo, so a text of 39
        // still fits in Descripcion and one of 40 goes to DescripcionAmpliada.
        lineas << (texto.size() <= 40 ? Par("Descripcion", texto) : Par("DescripcionAmpliada", texto));
    }
    // The grouping parameter is enough by itself to bring in the labour, and it wins when both are
    // set, so labour is never written twice for a notice.
    const bool agrupada = EsSI(Parametro(QStringLiteral("PARAGSAT"), QStringLiteral("AsignaPTrabajoAgru")));
    if (agrupada || EsSI(Parametro(QStringLiteral("PARAGSAT"), QStringLiteral("AsignaPTrabajo"))))
        LineasManoObra(Aviso, agrupada, ModalidadIVASerie, lineas);
    if (EsSI(Parametro(QStringLiteral("PARAGSAT"), QStringLiteral("AsignaPMaterial"))))
        LineasMaterial(Aviso, ModalidadIVASerie, lineas);
    if (EsSI(Parametro(QStringLiteral("PARAGSAT"), QStringLiteral("AsignaPExterior"))))
        LineasExternas(Aviso, ModalidadIVASerie, lineas);
    return lineas;
}

// The notice row is locked before its links are read: one billed meanwhile is refused.
bool TImportacionAvisos::ComprobarAviso(int NumeroAviso, QString& Error)
{
    // The update changes no value; it is there for the lock, which lasts until the transaction
    // ends. Outside a transaction the lock would be gone before EnlazarYPesar inserts the link,
    // and two workstations could both pass this check.
    const TSqlResult bloqueo = m_db->Conexion().Execute(
        QStringLiteral("UPDATE AVISO SET NumeroAviso = NumeroAviso WHERE NumeroAviso = ?"), {NumeroAviso});
    if (!bloqueo.ok) {
        Error = bloqueo.error;
        return false;
    }
    // RELACION is searched by table names and by the number as text. EnlazarYPesar has to write
    // its links in exactly this form, or a billed notice would not be found here.
    const QVariantMap enlace = m_servicio.Fila(
        QStringLiteral("SELECT ClaveTablaB FROM RELACION WHERE NombreTablaA = 'AVISO' AND ClaveTablaA = ? AND "
                       "NombreTablaB = 'ALBARAN'"),
        {QString::number(NumeroAviso)});
    if (!enlace.isEmpty()) {
        Error = QStringLiteral("¡El aviso %1 ya está incluido en el albarán %2!")
                    .arg(NumeroAviso)
                    .arg(enlace.value("ClaveTablaB").toString());
        return false;
    }
    return true;
}

// Runs after GenerarAlbaran and in the same transaction: it needs the final note number for the
// links and the lines already in LALBARAN for the weight.
bool TImportacionAvisos::EnlazarYPesar(const QList<int>& Avisos, int NumeroAlbaran, QString& Error)
{
    for (int aviso : Avisos) {
        const TSqlResult r = m_db->Conexion().Execute(
            QStringLiteral("INSERT INTO RELACION (NombreTablaA, ClaveTablaA, NombreTablaB, ClaveTablaB) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("AVISO"), QString::number(aviso), QStringLiteral("ALBARAN"), QString::number(NumeroAlbaran)});
        if (!r.ok) {
            Error = r.error;
            return false;
        }
    }
    // The sum covers the whole note, including lines it had before this import, so the result
    // replaces PesoNeto instead of being added to it. Quantities 2 and 3 with net masses 1.5 and 2
    // give 3 + 6 = 9. Lines without an article drop out through the join, those from
    // kPrimeraLineaEco on are excluded, and a note with no article lines gets 0.
    const double peso = Numero(
        m_servicio
            .Fila(QStringLiteral("SELECT SUM(L.Cantidad * A.MasaNeta) AS Peso FROM LALBARAN L JOIN ARTICULO A ON "
                                 "L.CodigoArticulo = A.Codigo WHERE L.NumeroAlbaran = ? AND L.Linea < ?"),
                  {NumeroAlbaran, TServicioAlbaranes::kPrimeraLineaEco})
            .value("Peso"));
    const TSqlResult r = m_db->Conexion().Execute(QStringLiteral("UPDATE ALBARAN SET PesoNeto = ? WHERE NumeroAlbaran = ?"),
                                                  {peso, NumeroAlbaran});
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    return true;
}

bool TImportacionAvisos::Importar(TDatosImportacionAvisos& Datos, QString& Error)
{
    Error.clear();
    // Nothing marked counts as success: no note is written and Datos stays as it was.
    if (Datos.Avisos.isEmpty())
        return true;
    // Without a current notice the last one marked decides customer and remarks: with 7 and 9
    // marked and AvisoActual 0, it is 9.
    const int actual = Datos.AvisoActual != 0 ? Datos.AvisoActual : Datos.Avisos.last();
    const QVariantMap avisoActual = m_servicio.Fila(QStringLiteral("SELECT * FROM AVISO WHERE NumeroAviso = ?"), {actual});
    if (avisoActual.isEmpty()) {
        Error = QStringLiteral("¡ No existe el aviso %1 !").arg(actual);
        return false;
    }
    if (!Datos.EsNuevoAlbaran) {
        const QVariantMap cabecera = m_servicio.LeerCabecera(Datos.NumeroAlbaran);
        if (cabecera.isEmpty()) {
            Error = QStringLiteral("¡ No existe el albarán %1 !").arg(Datos.NumeroAlbaran);
            return false;
        }
        // Lines are priced with the customer billed for the current notice, so they may only be
        // added to a note that belongs to that same customer.
        if (cabecera.value("CodigoCliente").toInt() != avisoActual.value("CodigoClienteFactura").toInt()) {
            Error = QStringLiteral("¡El Código de Cliente debe ser igual al del albarán existente!");
            return false;
        }
    }
    // A transaction left open by another process: nothing is written.
    if (m_db->InTransaction() || TransaccionConError) {
        Error = kTransaccionIncompleta;
        return false;
    }
    TProgresoProceso progreso(QStringLiteral("Importación de Avisos"), QStringLiteral("Importando..."));
    // Points to a local object, so it is valid only until this method returns and is cleared below
    // on both the normal and the exception path.
    m_progreso = &progreso;
    // Loaded once for the whole import, before any text is built: the lines of all the notices use
    // this customer's currency, rate and VAT.
    m_cliente = LeerCliente(avisoActual.value("CodigoClienteFactura").toInt());
    bool ok = false;
    try {
        ok = EnTransaccion(m_db, [&] {
            QList<int> incluidos;
            QStringList lineas;
            for (int numero : Datos.Avisos) {
                const QVariantMap aviso = m_servicio.Fila(QStringLiteral("SELECT * FROM AVISO WHERE NumeroAviso = ?"), {numero});
                if (aviso.isEmpty())
                    break;
                if (!ComprobarAviso(numero, Error))
                    return false;
                // Holds the notices whose lines were really collected; only these are linked to
                // the note later.
                incluidos << numero;
                lineas << LineasAviso(aviso, Datos.ModalidadIVASerie);
            }
            // A new note may be generated from its header alone, but an existing one must receive
            // at least one line. Returning false from this block gives up the transaction.
            if (!Datos.EsNuevoAlbaran && lineas.isEmpty()) {
                Error = QStringLiteral("¡Los avisos seleccionados no generan ninguna línea de albarán!");
                return false;
            }
            QStringList texto;
            // Numbering runs on across notices: one with 3 lines and another with 2 give Linea 1
            // to 5. LineasAviso leaves these two pairs out because the position is known only
            // here.
            for (int k = 0; k < lineas.size(); ++k)
                texto << Par("NumeroAlbaran", Datos.NumeroAlbaran) + QLatin1Char('|') + Par("Linea", k + 1) +
                             QLatin1Char('|') + lineas[k] + QLatin1Char('|');
            // For an existing note the header text is empty, so only lines are handed over and its
            // header fields are not built again.
            const QString cabecera = Datos.EsNuevoAlbaran ? TextoCabecera(Datos, avisoActual) : QString();
            const int numero = m_facturacion.GenerarAlbaran(cabecera, texto.join(kCRLF));
            if (numero == 0)
                return false;
            // The number actually written may differ from the one proposed, so the caller's data
            // and the links both take this one.
            Datos.NumeroAlbaran = numero;
            return EnlazarYPesar(incluidos, numero, Error);
        });
    } catch (const std::exception& e) {
        // An exception from the text building or the sales module is turned into the same answer
        // as any other failure: false with its message.
        Error = QString::fromUtf8(e.what());
        ok = false;
    }
    m_progreso = nullptr;
    return ok;
}

void TImportacionAvisos::Progreso(const QString& Texto)
{
    // Null outside Importar, so LineasAviso can also be called by itself, without a progress
    // window.
    if (m_progreso)
        m_progreso->Texto(Texto);
}
