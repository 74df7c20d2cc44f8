/*
 * Applies the header rules of a purchase order against the database: numbering, checks before a
 * save, the supplier's defaults and the copy of supplier and date into the lines. Parameters are
 * asked for through TMDCompras at each call, and the other data is read with bound statements on
 * the connection of the database object. Questions to the user and process rights go through two
 * replaceable handlers, so the checks themselves know no window. ComprobarCabecera gathers its
 * findings in a TComprobacion and calls ComprobarDestinoContable for each destination.
 */
#include "purchasing/orders/CabeceraPedidoC.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/Numeracion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "purchasing/orders/EnlacesPedidoC.h"
#include "purchasing/orders/NumeracionCompras.h"
#include "purchasing/orders/TMDCompras.h"

#include <QRegularExpression>

namespace
{
// The header fields a supplier gives an order, by the same names in both tables.
const char* const kCamposProveedor[] = {"DtoComercial", "DtoPPago", "RgoFinanciacion", "CodigoTransporte",
                                        "Nombre",       "RazonSocial", "Direccion",     "CodigoPostal",
                                        "Poblacion",    "Provincia",   "Pais",          "Incoterms",
                                        "CodigoMoneda"};

// Returns the first row as a map keyed by lower-case column name, so a column CodigoFPago is
// looked up as codigofpago. A failed statement and a result without rows both give an empty map.
QVariantMap FilaCabeceraC(TSqlConnection& c, const QString& Sql, const QVariantList& Valores)
{
    const TSqlResult r = c.Execute(Sql, Valores);
    QVariantMap fila;
    if (!r.ok || r.rows.isEmpty())
        return fila;
    for (int i = 0; i < r.columns.size(); ++i)
        fila.insert(r.columns[i].name.toLower(), r.rows[0].value(i));
    return fila;
}

QString TextoCabeceraC(const QVariant& Valor)
{
    return Valor.toString().trimmed();
}
} // namespace

TCabeceraPedidoC::TCabeceraPedidoC(TXOQDatabase* Database, TMDCompras& Compras)
    : m_db(Database)
    , m_compras(Compras)
{
    // Both handlers are defaults that a caller may replace after construction; neither may be left
    // empty, since the checks call them without testing.
    Confirmar = [](const QString& Pregunta) { return Confirmado(Pregunta); };
    ProcesoAutorizado = [](const QString& Proceso) {
        // The module and the active user are read when the right is asked for, not when the object
        // is built.
        return ModuloDatos && ModuloDatos->EsProcesoAutorizado(CodigoUsuarioActivo, Proceso);
    };
}

TSqlConnection& TCabeceraPedidoC::Conexion()
{
    return m_db->Conexion();
}

bool TCabeceraPedidoC::SeriesActivas()
{
    return TextoCabeceraC(m_compras.Parametro(QStringLiteral("SeriesPedidosC"))) == QLatin1String("SI");
}

bool TCabeceraPedidoC::NumeroNuevo(const QString& TextoSerie, qint64& Numero, int& FormaPagoSerie,
                                   QString& ModalidadIVASerie, QString& Error)
{
    return NumeroNuevoCompras(
        Conexion(), SeriesActivas(), TextoSerie,
        [this](qint64 Serie, bool* Fallo) { return m_compras.NuevoNumeroPedido(Serie, Fallo); }, Numero,
        FormaPagoSerie, ModalidadIVASerie, Error);
}

QString TCabeceraPedidoC::ComprobarNumero(qint64 Numero)
{
    // Both ends are allowed: 1 and 999999999 pass, 0 and 1000000000 are refused.
    return Numero < 1 || Numero > kNumeroMaximo ? QStringLiteral("¡ El valor debe estar entre 1 y 999999999 !")
                                                : QString();
}

qint64 TCabeceraPedidoC::NumeroReasignado(qint64 Numero, QString& Error)
{
    TNumeracion numeracion(Conexion());
    // There is no series when series are off or the number belongs to none; the search then runs
    // over the whole range from 1 to kNumeroMaximo.
    const std::optional<TSerie> serie =
        SeriesActivas() ? numeracion.Serie(numeracion.SerieDeNumero(Numero)) : std::nullopt;
    const qint64 siguiente = TNumeracion::Reasignado(serie ? serie->Rango() : TSeriesRange{1, kNumeroMaximo}, Numero);
    // Without a series the message comes from checking the number that would follow: after
    // 999999999, 1000000000 is refused with the range text. Error is not touched when a number is
    // found.
    if (siguiente < 0)
        Error = serie ? TNumeracion::SerieCompleta(*serie) : ComprobarNumero(Numero + 1);
    return siguiente;
}

TCabeceraPedidoC::TComprobacion TCabeceraPedidoC::ComprobarCabecera(const QVariantMap& Cabecera,
                                                                    const QVariantMap& Anterior, bool Nueva,
                                                                    const QString& Campo)
{
    TComprobacion c;
    const bool todo = Campo.isEmpty();
    // Not tied to Campo, so the right is checked again whichever field is being left.
    if (TextoCabeceraC(Cabecera.value(QStringLiteral("TipoPedido"))) == QLatin1String("Retenido") &&
        !ProcesoAutorizado(kProcesoPedidosRetenidos))
        c.Errores << QStringLiteral("No tiene autorización para Introducir Pedidos de Compra Retenidos");
    if (todo && Nueva && Cabecera.value(QStringLiteral("CodigoProveedor")).toInt() == 0)
        c.Errores << QStringLiteral("¡Debe asignar el Código del Proveedor!");
    for (int cual : {1, 2}) {
        const QString campo = cual == 1 ? QStringLiteral("DestinoContable") : QStringLiteral("DestinoContable2");
        QString error;
        // The field test comes first because the check may put a question to the user: leaving
        // DestinoContable must not ask about DestinoContable2.
        if ((todo || Campo == campo) && !ComprobarDestinoContable(cual, TextoCabeceraC(Cabecera.value(campo)), error)) {
            // False with no text is the user's NO. It sets Rechazada instead of adding a blank
            // error, and Valida() is false either way.
            if (error.isEmpty())
                c.Rechazada = true;
            else
                c.Errores << error;
        }
    }
    const QString estado = TextoCabeceraC(Cabecera.value(QStringLiteral("Estado")));
    // Only the step into Terminado is checked. An order that was already Terminado when its edit
    // began passes, while an empty Anterior counts as not finished.
    if ((todo || Campo == QLatin1String("Estado")) && estado == QLatin1String("Terminado") &&
        estado != TextoCabeceraC(Anterior.value(QStringLiteral("Estado")))) {
        const TSqlResult r = Conexion().Execute(
            QStringLiteral("SELECT MAX(Linea) FROM LPEDIDOC WHERE NumeroPedido = ? AND Estado <> 'Terminado'"),
            {Cabecera.value(QStringLiteral("NumeroPedido"))});
        if (!r.ok || (!r.rows.isEmpty() && !r.rows[0].value(0).isNull()))
            c.Errores << QStringLiteral("¡Debe cancelar las líneas pendientes previamente!");
    }
    return c;
}

bool TCabeceraPedidoC::ComprobarDestinoContable(int Cual, const QString& Valor, QString& Error)
{
    // Cleared at the start because an empty Error together with false has a meaning of its own:
    // the user declined.
    Error.clear();
    TEnlacesPedidoC& enlaces = *EnlacesPedidoC();
    if (Valor.isEmpty() || !enlaces.SolicitarDestino(Cual))
        return true;
    const QString tabla = enlaces.TablaDestino(Cual).trimmed();
    if (tabla.isEmpty())
        return true;
    // A name from the parameters reaches the statement only once it is a plain name the
    // catalogue knows as a table; the value is bound.
    static const QRegularExpression nombre(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QVector<TSqlColumnInfo> columnas;
    if (nombre.match(tabla).hasMatch() && Conexion().Catalogue().TableExists(tabla))
        columnas = Conexion().Catalogue().Columns(tabla);
    // A name that breaks the pattern and a table the catalogue lacks both leave the list empty,
    // and so get the same message.
    if (columnas.isEmpty()) {
        Error = QStringLiteral("¡ No existe la tabla de destinos ") + tabla + QStringLiteral(" !");
        return false;
    }
    // The table's first column, in catalogue order, is taken as its key, so the column order of a
    // destination table matters here.
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(tabla, columnas.first().name), {Valor});
    if (r.ok && !r.rows.isEmpty())
        return true;
    return Confirmar(QStringLiteral("El Destino no está definido en su tabla correspondiente (") + tabla +
                     QStringLiteral("). ¿Desea continuar?"));
}

bool TCabeceraPedidoC::DatosProveedor(int CodigoProveedor, int FormaPagoSerie, bool Nueva, QVariantMap& Datos,
                                      QStringList& Avisos, QString& TextoAviso)
{
    // Datos is emptied before the read, so false never leaves another supplier's values in it.
    // Avisos is only appended to, and keeps what the caller had there.
    Datos.clear();
    const QVariantMap p = FilaCabeceraC(Conexion(), QStringLiteral("SELECT * FROM PROVEEDR WHERE Codigo = ?"), {CodigoProveedor});
    if (p.isEmpty())
        return false;
    TextoAviso = p.value(QStringLiteral("textoaviso")).toString();
    if (TextoCabeceraC(m_compras.Parametro(QStringLiteral("AlertaAvisosHomologacion"))) == QLatin1String("SI") &&
        TextoCabeceraC(p.value(QStringLiteral("homologado"))) != QLatin1String("SI"))
        Avisos << QStringLiteral("¡Proveedor No Homologado!");
    // Keys go into Datos in the spelling of the list and are read from the row in lower case. A
    // null supplier value is inserted as null, so the key is there all the same.
    for (const char* campo : kCamposProveedor)
        Datos.insert(QLatin1String(campo), p.value(QString::fromLatin1(campo).toLower()));
    Datos.insert(QStringLiteral("CodigoFPago"),
                 FormaPagoSerie != 0 ? QVariant(FormaPagoSerie) : p.value(QStringLiteral("codigofpago")));
    const QString portes = TextoCabeceraC(p.value(QStringLiteral("tipoportes")));
    Datos.insert(QStringLiteral("TipoPortes"),
                 portes.isEmpty() ? TextoCabeceraC(m_compras.Parametro(QStringLiteral("TipoPortes"))) : portes);
    const QString recepcion = TextoCabeceraC(p.value(QStringLiteral("codigodireccionrecepcion")));
    // Inserted only when filled: without a reception address the key is absent, and a caller going
    // through Datos finds nothing to overwrite its own with.
    if (!recepcion.isEmpty())
        Datos.insert(QStringLiteral("CodigoDireccionRecepcion"), recepcion);
    const TSqlResult cambio = Conexion().Execute(QStringLiteral("SELECT Cambio FROM MONEDA WHERE Codigo = ?"),
                                                 {p.value(QStringLiteral("codigomoneda"))});
    const double valor = cambio.ok && !cambio.rows.isEmpty() ? cambio.rows[0].value(0).toDouble() : 0;
    // The rate 1 stands in only when no row could be read; a currency that is found keeps its
    // stored rate.
    Datos.insert(QStringLiteral("Cambio"), cambio.ok && !cambio.rows.isEmpty() ? valor : 1.0);
    // An order already written keeps its state: the supplier's box is left on every edit.
    if (Nueva)
        Datos.insert(QStringLiteral("Estado"), TextoCabeceraC(m_compras.Parametro(QStringLiteral("SituacionPedido"))));
    return true;
}

bool TCabeceraPedidoC::ReasignarLineas(int NumeroPedido, int CodigoProveedor, const QDateTime& Fecha, QString& Error)
{
    // An invalid date is written as null rather than left out, so the lines lose their date along
    // with the header.
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("UPDATE LPEDIDOC SET CodigoProveedor = ?, Fecha = ? WHERE NumeroPedido = ?"),
        {CodigoProveedor, Fecha.isValid() ? QVariant(Fecha) : QVariant(), NumeroPedido});
    Error = r.ok ? QString() : QStringLiteral("¡Los datos de cabecera no han sido reasignados! ") + r.error;
    return r.ok;
}
