/*
 * Applies the ticket rules to a header held as a QVariantMap and leaves storage to the
 * delivery-note service. NuevoTicket numbers the header, sets the defaults and copies the
 * customer; ValidarCabecera checks one control or everything; Grabar and Eliminar refuse invoiced
 * tickets before handing over to m_albaranes. FormaPagoSerie and ModalidadIVASerie are shared
 * state: numbering sets them and the customer copy reads them, so numbering comes first. Some
 * refusals are shown at once as messages, others come back in Error.
 */
#include "pos/windows/ServicioTickets.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "pos/TMDPuntoVenta.h"
#include "sales/deliverynotes/ServicioAlbaranes.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/TMDAlmacen.h"

#include <QDateTime>

const QString TServicioTickets::PreguntaRegrabar = QStringLiteral(
    "¡El cambio qua ha realizado regrabará las líneas del ticket!. ¿Está seguro de querer continuar?.");

namespace
{
// The customer's columns a ticket takes as they are (an empty one empties the ticket's).
const char* const kCamposCliente[] = {"DtoComercial", "DtoPPago", "RgoFinanciacion", "CodigoTransporte",
                                      "CodigoEntidad", "CodigoSucursal", "DigitosControl", "NumeroCuenta",
                                      "CodigoIBAN", "CodigoSWIFT", "Nombre", "RazonSocial", "Direccion",
                                      "CodigoPostal", "Poblacion", "Provincia", "Pais", "CIF", "Incoterms",
                                      "CodigoMoneda"};

// A missing column, a null and blanks all give an empty text, so callers need only test isEmpty.
QString TextoCampo(const QVariantMap& Fila, const char* Campo)
{
    return Fila.value(QString::fromLatin1(Campo)).toString().trimmed();
}
} // namespace

// The three services are held by reference and must outlive this object. The hook below is cleared
// on the caller's own Albaranes object, so it stays off for every other user of that object.
TServicioTickets::TServicioTickets(TServicioAlbaranes& Albaranes, TMDFacturacion& Facturacion,
                                   TMDPuntoVenta& PuntoVenta)
    : m_albaranes(Albaranes), m_facturacion(Facturacion), m_tpv(PuntoVenta)
{
    // A ticket keeps the carriage type it was given when it was made and never sets its note's
    // carriage amount, weights or packages: the delivery-note window's reassignment of those
    // after every line posted or deleted is not the ticket's (it would turn a shop sale's
    // carriage to "Pagados" or charge the customer's default carriage on its invoice).
    m_albaranes.Enlaces.AsignarEmbalajeYTransporte = nullptr;
}

bool TServicioTickets::Numerar(const QString& TextoSerie, QVariantMap& Cabecera, QString& Error)
{
    // Blank text falls back to the terminal's series, so a SerieTickets of 5 is passed on as "5";
    // other text goes on as typed.
    const QString serie = TextoSerie.trimmed().isEmpty() ? QString::number(m_tpv.SerieTickets) : TextoSerie;
    int numero = 0;
    if (!m_albaranes.NumeroNuevo(serie, numero, FormaPagoSerie, ModalidadIVASerie, Error))
        return false;
    Cabecera.insert(QStringLiteral("NumeroAlbaran"), numero);
    return true;
}

bool TServicioTickets::NuevoTicket(const QString& TextoSerie, QVariantMap& Cabecera, QString& Error, bool ConNumero)
{
    Cabecera.clear();
    // Cleared before numbering because AsignarDatosCliente reads both. With ConNumero false, the
    // previous ticket's series would otherwise still decide the payment term and the carriage VAT.
    FormaPagoSerie = 0;
    ModalidadIVASerie.clear();
    if (ConNumero && !Numerar(TextoSerie, Cabecera, Error))
        return false;
    const QDateTime ahora = QDateTime::currentDateTime();
    Cabecera.insert(QStringLiteral("Fecha"), QDateTime(Reloj::Hoy(), QTime(0, 0)));
    // Date and time are separate fields: the date is stored at midnight, and the time on 30
    // December 1899, the zero day of OLE dates. A ticket made at 17:05:09 gets 1899-12-30
    // 17:05:09, without milliseconds.
    Cabecera.insert(QStringLiteral("Hora"), QDateTime(QDate(1899, 12, 30), QTime(ahora.time().hour(), ahora.time().minute(), ahora.time().second())));
    Cabecera.insert(QStringLiteral("CodigoAgente"), m_tpv.CodigoAgenteTickets);
    Cabecera.insert(QStringLiteral("CodigoAgrupacion"), m_tpv.Parametro(QStringLiteral("TipoAgrupacionTickets")).toString());
    Cabecera.insert(QStringLiteral("DtoEspecial"), 0.0);
    const int cliente = m_tpv.CodigoClienteHabitual(1);
    Cabecera.insert(QStringLiteral("CodigoCliente"), cliente);
    // Runs after the defaults so that the customer's own grouping, if there is one, replaces the
    // terminal's.
    AsignarDatosCliente(cliente, Cabecera);
    return true;
}

bool TServicioTickets::AsignarDatosCliente(int CodigoCliente, QVariantMap& Cabecera)
{
    // An unknown customer leaves the header untouched, since nothing is written before this test.
    const QVariantMap c = m_albaranes.Fila(QStringLiteral("SELECT * FROM CLIENTE WHERE Codigo = ?"), {CodigoCliente});
    if (c.isEmpty())
        return false;
    if (ModuloDatos)
        ModuloDatos->MostrarAviso(QStringLiteral("Aviso de Albarán:"), c.value(QStringLiteral("TextoAviso")).toString());
    Cabecera.insert(QStringLiteral("CodigoCliente"), CodigoCliente);
    if (!TextoCampo(c, "CodigoAgrupacion").isEmpty())
        Cabecera.insert(QStringLiteral("CodigoAgrupacion"), TextoCampo(c, "CodigoAgrupacion"));
    for (const char* campo : kCamposCliente) {
        const QVariant v = c.value(QString::fromLatin1(campo));
        // Empty values are written as well, as an invalid QVariant, so a change of customer leaves
        // none of these fields with the previous customer's data.
        Cabecera.insert(QString::fromLatin1(campo), v.isNull() || v.toString().isEmpty() ? QVariant() : v);
    }
    // The series' payment term wins over the customer's: series 3 and customer 7 give 3, series 0
    // gives 7.
    Cabecera.insert(QStringLiteral("CodigoFPago"), FormaPagoSerie != 0 ? QVariant(FormaPagoSerie) : c.value("CodigoFPago"));
    const QString portes = TextoCampo(c, "TipoPortes");
    Cabecera.insert(QStringLiteral("TipoPortes"),
                    portes.isEmpty() ? m_albaranes.ParametroGeneral(QStringLiteral("TipoPortesVenta")) : portes);
    // The terminal's own stock module is preferred to the general one; with neither, the two
    // carriage percentages keep what the header had.
    TMDAlmacen* almacen = m_tpv.Almacen ? m_tpv.Almacen : MDAlmacen();
    if (almacen) {
        Cabecera.insert(QStringLiteral("PorcentajeIVAPortes"), almacen->PorcentajeIVAPortes(CodigoCliente, ModalidadIVASerie));
        Cabecera.insert(QStringLiteral("PorcentajeRgoPortes"), almacen->PorcentajeRgoPortes(CodigoCliente, ModalidadIVASerie));
    }
    Cabecera.insert(QStringLiteral("Cambio"), m_albaranes.CambioMoneda(c.value("CodigoMoneda").toInt()));
    return true;
}

bool TServicioTickets::ClienteValido(const QVariantMap& Cabecera)
{
    // A missing or non-numeric code converts to 0 and is looked up as such.
    if (!m_albaranes.Fila(QStringLiteral("SELECT Codigo FROM CLIENTE WHERE Codigo = ?"),
                          {Cabecera.value("CodigoCliente").toInt()}).isEmpty())
        return true;
    MensajeAviso(QStringLiteral("El código de cliente introducido no es válido"));
    return false;
}

bool TServicioTickets::EntidadValida(const QVariantMap& Cabecera)
{
    // Only the exact value "NO" turns the check off; an empty parameter leaves it on.
    if (m_albaranes.ParametroGeneral(QStringLiteral("ValidarEntidadSucursal")) == QLatin1String("NO"))
        return true;
    const QString entidad = TextoCampo(Cabecera, "CodigoEntidad");
    const QString sucursal = TextoCampo(Cabecera, "CodigoSucursal");
    // Entity and branch both blank means no bank account and passes; with just one of them filled
    // the pair still has to be found.
    if ((entidad.isEmpty() && sucursal.isEmpty()) ||
        !m_albaranes.Fila(QStringLiteral("SELECT CodigoEntidad FROM ENTIDAD WHERE CodigoEntidad = ? AND CodigoSucursal = ?"),
                          {entidad, sucursal}).isEmpty())
        return true;
    const bool crear = m_albaranes.Enlaces.Confirmar &&
                       m_albaranes.Enlaces.Confirmar(
                           QStringLiteral("No existe la Entidad/Sucursal Bancaria. ¿Desea crearla ahora?"));
    // Needs a yes to the question and a creation handler; without either the header is refused.
    // Entity 1111 with branch 2222 is passed as "1111;2222".
    return crear && CrearEntidad && CrearEntidad(entidad + QLatin1Char(';') + sucursal);
}

bool TServicioTickets::ValidarCabecera(QVariantMap& Cabecera, TControl Control)
{
    const bool todos = Control == TControl::Todos;
    const int cliente = Cabecera.value("CodigoCliente").toInt();
    if ((todos || Control == TControl::Cliente) && !ClienteValido(Cabecera))
        return false;
    // The copy is made only when the customer control itself is checked. In the full check it
    // would overwrite header fields edited after the customer was chosen.
    if (Control == TControl::Cliente)
        AsignarDatosCliente(cliente, Cabecera);
    if ((todos || Control == TControl::Sucursal) && !EntidadValida(Cabecera))
        return false;
    if (!todos)
        return true;
    const QString ccc = TextoCampo(Cabecera, "CodigoEntidad") + TextoCampo(Cabecera, "CodigoSucursal") +
                        TextoCampo(Cabecera, "DigitosControl") + TextoCampo(Cabecera, "NumeroCuenta");
    // There is no return here: the message is shown and the checks go on.
    if (!ccc.isEmpty() && !CCCValido(ccc))
        MensajeAviso(QStringLiteral("¡La CCC (Entidad-Sucursal-DC-Numero de Cuenta) no es válida!"));
    const QString rectificadas =
        TServicioAlbaranes::NormalizarFacturaRectificada(Cabecera.value("NumeroFacturaRectificada").toString(), true);
    // The normalised text replaces what was typed, even if a later check fails. When it is empty,
    // the type and key are cleared too, so an ordinary ticket carries no rectification data.
    Cabecera.insert(QStringLiteral("NumeroFacturaRectificada"), rectificadas);
    if (rectificadas.isEmpty()) {
        Cabecera.insert(QStringLiteral("TipoFacturaRectificativa"), QString());
        Cabecera.insert(QStringLiteral("ClaveTipoFactura"), QString());
        return true;
    }
    // The origin and the totals are read only for this hook, so without it neither is looked up
    // and the invoice numbers are accepted as normalised.
    if (m_albaranes.Enlaces.ValidarNumeroFacturaRectificada) {
        const QString origen =
            m_albaranes.Fila(QStringLiteral("SELECT Origen FROM CLIENTE WHERE Codigo = ?"), {cliente}).value("Origen").toString();
        std::array<double, 24> totales{};
        m_facturacion.CalculaTotalesAlbaran(Cabecera.value("NumeroAlbaran").toInt(), QStringLiteral("Todo"), totales, false);
        if (!m_albaranes.Enlaces.ValidarNumeroFacturaRectificada(rectificadas, Tactil ? 0 : cliente, totales[7], origen))
            return false;
    }
    // Stops at the first empty field, so one message is shown even when both are missing.
    for (const auto& [campo, mensaje] :
         {std::pair{"TipoFacturaRectificativa", "¡Debe seleccionar el Tipo de Factura Rectificativa!"},
          std::pair{"ClaveTipoFactura", "¡Debe seleccionar la Clave del Tipo de Factura!"}})
        if (TextoCampo(Cabecera, campo).isEmpty()) {
            MensajeAviso(QString::fromUtf8(mensaje));
            return false;
        }
    return true;
}

bool TServicioTickets::Facturado(int NumeroAlbaran)
{
    // Searches within the status text, so it also matches when the word is only part of it.
    return m_facturacion.SituacionAlbaran(NumeroAlbaran).contains(QLatin1String("Facturado"));
}

QString TServicioTickets::MotivoNoEditar(int NumeroAlbaran)
{
    return Facturado(NumeroAlbaran) ? QStringLiteral("¡El ticket ya ha sido facturado!") : QString();
}

QString TServicioTickets::MotivoNoEliminar(int NumeroAlbaran)
{
    return Facturado(NumeroAlbaran)
               ? QStringLiteral("No se puede eliminar el ticket Nº: %1 por estar ya facturado.").arg(NumeroAlbaran)
               : QString();
}

bool TServicioTickets::Grabar(QVariantMap& Cabecera, const QVariantMap& Anterior, QString& Error)
{
    if (!Anterior.isEmpty()) {
        // An empty reason also wipes any older text from Error. If the user then declines the
        // question, the false result comes with Error empty, which tells a refusal by choice from
        // a failure.
        Error = MotivoNoEditar(Cabecera.value("NumeroAlbaran").toInt());
        if (!Error.isEmpty())
            return false;
        // With no Confirmar handler set the answer counts as no, so lines are not re-posted
        // without consent.
        if (TServicioAlbaranes::CambioAfectaLineas(Cabecera, Anterior) &&
            !(m_albaranes.Enlaces.Confirmar && m_albaranes.Enlaces.Confirmar(PreguntaRegrabar)))
            return false;
    }
    // The delivery-note save repeats the account and rectified-invoice checks itself.
    if (!ClienteValido(Cabecera) || !EntidadValida(Cabecera))
        return false;
    // The lines keep their prices: only the date, customer, rate and warehouses move them.
    return m_albaranes.GrabarCabecera(Cabecera, Anterior, QStringLiteral("NO"), Error);
}

bool TServicioTickets::Eliminar(int NumeroAlbaran, QString& Error)
{
    Error = MotivoNoEliminar(NumeroAlbaran);
    // The deletion is reached only when there is no reason against it, and the service then
    // reports its own failure through the same Error.
    return Error.isEmpty() && m_albaranes.EliminarAlbaran(NumeroAlbaran, Error);
}
