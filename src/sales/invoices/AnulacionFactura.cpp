/*
 * Cancels an issued invoice and what is booked around it, and holds the window command that starts
 * this. The command checks the displayed row and questions the user, then passes a
 * TPeticionAnulacion to Anular, which opens the transaction and runs Pasos, with LibroIVA inside
 * it for accounted invoices. A failed step raises, and Anular turns the exception into Error; a
 * refused counter-entry comes back through Aviso instead and lets the cancellation stand. The
 * checks on bills and on the Batuz state happen before that transaction opens. Sending to
 * TicketBAI or SDH waits until Anular has returned true.
 */
#include "sales/invoices/AnulacionFactura.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "sales/engine/ServiciosTributariosVentas.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/invoices/SeleccionFacturacion.h"
#include "sales/invoices/TfFACTHFAC.h"
#include "sales/masters/ServiciosCliente.h"

#include <QDate>
#include <QPushButton>
#include <stdexcept>

namespace
{
const QString kAnulada = QStringLiteral("Anulada");

// Raising lets a step give up from any depth without handing a flag back. The text leaves as UTF-8
// and Anular reads it with fromUtf8, so accents survive.
[[noreturn]] void Fallo(const QString& Texto) { throw std::runtime_error(Texto.toStdString()); }

// Execute reports trouble in the result's ok flag, so a statement left unwrapped could fail
// unnoticed and the transaction would go on to commit. A good result passes through, which lets
// the call wrap a query in place.
TSqlResult Comprobado(const TSqlResult& r)
{
    if (!r.ok)
        Fallo(r.error);
    return r;
}

int NumeroDeFactura(const QVariantMap& Factura) { return Factura.value(QStringLiteral("NumeroFactura")).toInt(); }

QString TablaContable(const QVariantMap& Factura, const QString& Tabla)
{
    return TablaEmpresaContable(Factura.value(QStringLiteral("EmpresaContable")).toInt(), Tabla);
}

// The states of bills the accounting program has not handled yet.
const char* const kSinGestionar = "('Pendiente Aceptar', 'Remesable', 'No Remesable')";

// Shared by the SELECT and the INSERT that copy the cancellation record. Its six names match the
// six placeholders after the key in that INSERT, so a column added here needs one more there.
const char* const kColumnasAdjunto = "TipoObjeto, Nombre, Descripcion, FechaCreacion, HoraCreacion, Objeto";
} // namespace

TAnulacionFactura::TAnulacionFactura(TXOQDatabase* Database, TMDFacturacion* Facturacion)
    : m_db(Database), m_facturacion(Facturacion)
{
}

void TAnulacionFactura::Paso(const char* Nombre)
{
    if (PuntoControl)
        PuntoControl(Nombre);
}

bool TAnulacionFactura::ContabilidadEnOtraBase(const QVariantMap& Factura)
{
    return !BaseDatosEmpresaContable(Factura.value(QStringLiteral("EmpresaContable")).toInt()).isEmpty();
}

QString TAnulacionFactura::SituacionBATUZ(const QVariantMap& Factura, int Ejercicio, bool& Ok)
{
    const TSqlResult r = m_db->Conexion().Execute(QStringLiteral("SELECT SituacionBATUZ FROM ") +
                                                      TablaContable(Factura, QStringLiteral("EMITIDA")) +
                                                      QStringLiteral(" WHERE Ejercicio = ? AND NumeroDocumento = ?"),
                                                  {Ejercicio, NumeroDeFactura(Factura)});
    Ok = r.ok;
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toString() : QString();
}

// A false answer proves nothing while Ok is false, so callers have to test both. NULL becomes ''
// through COALESCE, which is outside the list: bills in 'Remesable', 'Remesable' and NULL give a
// count of 1 and the answer true.
bool TAnulacionFactura::HayEfectosGestionados(const QVariantMap& Factura, int Ejercicio, bool& Ok)
{
    // A bill without state is no unmanaged one either.
    const TSqlResult r = m_db->Conexion().Execute(QStringLiteral("SELECT COUNT(*) FROM ") +
                                                      TablaContable(Factura, QStringLiteral("COBRO")) +
                                                      QStringLiteral(" WHERE Ejercicio = ? AND NumeroEfecto = ? AND "
                                                                     "COALESCE(Situacion, '') NOT IN ") +
                                                      QLatin1String(kSinGestionar),
                                                  {Ejercicio, NumeroDeFactura(Factura)});
    // COUNT(*) yields a row even when it counts nothing, so a missing row is treated as a failed
    // read.
    Ok = r.ok && !r.rows.isEmpty();
    return Ok && r.rows[0][0].toInt() > 0;
}

bool TAnulacionFactura::Anular(const TPeticionAnulacion& P, const std::shared_ptr<TServiciosTributariosVentas>& Servicios,
                               QString& Error, QString& Aviso)
{
    Error.clear();
    Aviso.clear();
    try {
        TTransaccion t(m_db);
        // Pasos has one way of returning false, its first UPDATE not taking the invoice row; its
        // other failures are raised. That is why false maps to the already-cancelled message here
        // and the rest arrives in the catch.
        if (!Pasos(P, Servicios, Aviso)) {
            Error = QStringLiteral("Esta factura ya está anulada");
            return t.Fallar();
        }
        Paso("Confirmar");
        if (!t.Confirmar()) {
            Error = QStringLiteral("¡ La transacción no ha sido completada ! Inténtelo de nuevo.");
            // A counter-entry warning collected on the way would describe a cancellation that was
            // not saved.
            Aviso.clear();
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        Error = QString::fromUtf8(e.what());
        Aviso.clear();
        return false;
    }
}

bool TAnulacionFactura::Pasos(const TPeticionAnulacion& P, const std::shared_ptr<TServiciosTributariosVentas>& Servicios,
                              QString& Aviso)
{
    TSqlConnection& c = m_db->Conexion();
    const int numero = NumeroDeFactura(P.Factura);
    Paso("Situacion");
    // Taking the row first also refuses a cancellation another workstation has just made.
    const TSqlResult marca = Comprobado(c.Execute(QStringLiteral("UPDATE FACTURA SET Situacion = ? WHERE NumeroFactura = ? "
                                                                 "AND COALESCE(Situacion, '') <> ?"),
                                                  {kAnulada, numero, kAnulada}));
    // If two workstations cancel invoice 315, the second finds 'Anulada' once the first has
    // committed, changes 0 rows and stops here before anything is signed or deleted.
    if (marca.rowsAffected != 1)
        return false;
    if (P.Via == TViaAnulacion::TicketBAI) {
        Paso("Firma");
        const QString firma = Servicios->FirmarTicketBAIAnulada(numero);
        // The signing reports failure as text starting with "Error"; raising it here also gives up
        // the mark just set on the invoice.
        if (firma.startsWith(QLatin1String("Error")))
            Fallo(firma);
    }
    // Comes after the signing because LibroIVA copies the signed record, which must already be
    // stored.
    if (P.ConContabilidad)
        LibroIVA(P, Aviso);
    Paso("Intrastat");
    // Read before the lines are released below: once NumeroFactura is NULL this query would find
    // none of them, and their Intrastat items would stay.
    const TSqlResult lineas =
        Comprobado(c.Execute(QStringLiteral("SELECT NumeroAlbaran, Linea FROM LALBARAN WHERE NumeroFactura = ?"), {numero}));
    QStringList documentos;
    for (const auto& l : lineas.rows)
        documentos << QStringLiteral("%1/%2").arg(l[0].toInt()).arg(l[1].toInt());
    const bool intrastat =
        m_facturacion->EliminarPartidasIntrastat
            ? m_facturacion->EliminarPartidasIntrastat(QStringLiteral("Expedicion"), documentos)
            : m_facturacion->EliminarPartidasIntrastatFactura(QStringLiteral("Expedicion"), documentos);
    if (!intrastat)
        Fallo(QStringLiteral("Se ha producido un error eliminando las partidas de Intrastat asociadas a la factura: ") +
              QString::number(numero));
    Paso("Lineas");
    Comprobado(c.Execute(QStringLiteral("UPDATE LALBARAN SET NumeroFactura = NULL WHERE NumeroFactura = ?"), {numero}));
    if (P.EdicionObras)
        Comprobado(c.Execute(QStringLiteral("UPDATE FACTROB SET Estado = NULL, NumeroFacturaReal = NULL "
                                            "WHERE NumeroFacturaReal = ?"),
                             {numero}));
    // The list of states that HayEfectosGestionados excludes also limits this DELETE, so a bill in
    // another state, or without one, is left in place.
    Paso("Efectos");
    Comprobado(c.Execute(QStringLiteral("DELETE FROM ") + TablaContable(P.Factura, QStringLiteral("COBRO")) +
                             QStringLiteral(" WHERE Ejercicio = ? AND NumeroEfecto = ? AND Situacion IN ") +
                             QLatin1String(kSinGestionar),
                         {P.Ejercicio, numero}));
    return true;
}

void TAnulacionFactura::LibroIVA(const TPeticionAnulacion& P, QString& Aviso)
{
    TSqlConnection& c = m_db->Conexion();
    const int numero = NumeroDeFactura(P.Factura);
    const QString emitida = TablaContable(P.Factura, QStringLiteral("EMITIDA"));
    Paso("LibroIVA");
    const TSqlResult asiento = Comprobado(c.Execute(QStringLiteral("SELECT Ejercicio, NumeroAsiento FROM ") + emitida +
                                                        QStringLiteral(" WHERE Ejercicio = ? AND NumeroDocumento = ?"),
                                                    {P.Ejercicio, numero}));
    // Without an entry there is nothing to counter or mark. This is not a failure, and Pasos
    // carries on with its remaining steps.
    if (asiento.rows.isEmpty())
        return;
    const int ejercicio = asiento.rows[0][0].toInt();
    // Another accounting database posts its counter-entry by hand (the user is told before).
    if (!ContabilidadEnOtraBase(P.Factura)) {
        Paso("Contraasiento");
        const QString texto = m_facturacion->Contraasiento(ejercicio, asiento.rows[0][1].toInt(), P.FechaAnulacion);
        // A refusal is reported, not raised: returning here skips the mark and the copy, while the
        // invoice itself can still end cancelled. Raising instead would undo the whole
        // cancellation.
        if (texto.startsWith(QLatin1String("Error:"))) {
            Aviso = texto;
            return;
        }
    }
    Comprobado(c.Execute(QStringLiteral("UPDATE ") + emitida +
                             QStringLiteral(" SET Situacion = ? WHERE Ejercicio = ? AND NumeroDocumento = ?"),
                         {kAnulada, ejercicio, numero}));
    // SDH and local cancellations sign no record in Pasos, so they have none to copy.
    if (P.Via != TViaAnulacion::TicketBAI)
        return;
    Paso("CopiaLibroIVA");
    // The VAT book keeps its own copy of the signed cancellation record.
    const QString blobtab = TablaContable(P.Factura, QStringLiteral("BLOBTAB"));
    // The VAT book's copy is keyed by exercise and number, so invoice 315 of 2024 gives
    // "2024|315", whereas the source row in the company's BLOBTAB is found by "315" alone.
    const QString clave = QStringLiteral("%1|%2").arg(ejercicio).arg(numero);
    // Removing an earlier copy first keeps the INSERT below from leaving two records under one
    // key.
    Comprobado(c.Execute(QStringLiteral("DELETE FROM ") + blobtab +
                             QStringLiteral(" WHERE NombreTabla = 'EMITIDA' AND ClaveTabla = ? AND IdObjeto = 'TBAIAnulada'"),
                         {clave}));
    const TSqlResult original =
        Comprobado(c.Execute(QStringLiteral("SELECT ") + QLatin1String(kColumnasAdjunto) +
                                 QStringLiteral(" FROM BLOBTAB WHERE NombreTabla = 'FACTURA' AND ClaveTabla = ? AND "
                                                "IdObjeto = 'TBAIAnulada'"),
                             {QString::number(numero)}));
    for (const auto& fila : original.rows) {
        QVariantList valores{clave};
        valores << fila;
        Comprobado(c.Execute(QStringLiteral("INSERT INTO ") + blobtab +
                                 QStringLiteral(" (NombreTabla, ClaveTabla, IdObjeto, ") + QLatin1String(kColumnasAdjunto) +
                                 QStringLiteral(") VALUES ('EMITIDA', ?, 'TBAIAnulada', ?, ?, ?, ?, ?, ?)"),
                             valores));
    }
}

// ---------------------------------------------------------------------------------------------
// The window's command

void TfFACTHFAC::pbAnular_FacturaClick(QObject* Sender)
{
    if (!PuedeActuar() || m_provisional || !SinTransaccionAbierta())
        return;
    const TViaAnulacion via = Sender == pbAnular_FacturaTBAI  ? TViaAnulacion::TicketBAI
                              : Sender == pbAnular_FacturaSDH ? TViaAnulacion::SDH
                                                              : TViaAnulacion::Local;
    TPeticionAnulacion p;
    p.Factura = ValoresFila();
    p.Via = via;
    p.EdicionObras = TMDFacturacion::EsEdicionObras();
    // Answers from the row in memory, which may be out of date; the UPDATE in Pasos makes the
    // binding check.
    if (p.Factura.value(QStringLiteral("Situacion")).toString() == QLatin1String("Anulada")) {
        MensajeAviso(QStringLiteral("Esta factura ya está anulada"));
        return;
    }
    p.Ejercicio = m_facturacion->GetEjercicio(p.Factura.value(QStringLiteral("Fecha")).toDateTime());
    // 0 means that no exercise was found for the date. The bills and the VAT book are searched by
    // exercise, so going on would miss them.
    if (p.Ejercicio == 0) {
        MensajeAviso(QStringLiteral("¡No es posible calcular el ejercicio contable de la fecha de la factura!"));
        return;
    }
    TAnulacionFactura anulacion(fGENEINIC->Database, m_facturacion);
    anulacion.PuntoControl = PuntoControlAnulacion;
    // Holds the text of TieneBATUZEnFacturacion; the value "NO" is what switches on the accounting
    // conditions further down.
    const QString sinBatuz = Parametro(QStringLiteral("TieneBATUZEnFacturacion"));
    bool leido = true;
    if (via != TViaAnulacion::Local) {
        QString estado = p.Factura.value(QStringLiteral("SituacionTBAI")).toString();
        if (m_ajuste.OrganismoTributario.contains(QLatin1String("Bizkaia")) && sinBatuz == QLatin1String("NO")) {
            estado = anulacion.SituacionBATUZ(p.Factura, p.Ejercicio, leido);
            // The VAT book words success differently; translating it lets the one test below serve
            // both sources.
            if (estado == QLatin1String("Alta-Correcto"))
                estado = QStringLiteral("Enviado-Correcto");
        }
        if (via == TViaAnulacion::SDH)
            estado = p.Factura.value(QStringLiteral("SituacionSDH")).toString();
        // Accepted with warnings is registered all the same: it may be cancelled.
        if (estado != QLatin1String("Enviado-Correcto") && estado != QLatin1String("Enviado-Parcial")) {
            MensajeAviso(QStringLiteral("¡Esta factura tiene que ser enviada correctamente antes de ser anulada!"));
            return;
        }
    }
    // The call has to stand left of the ||, because it sets the leido tested on the right. Bills
    // that cannot be read therefore block the cancellation just as managed ones do.
    if (anulacion.HayEfectosGestionados(p.Factura, p.Ejercicio, leido) || !leido) {
        MensajeAviso(QStringLiteral("Esta factura tiene efectos de cobro ya gestionados. Debe corregir esta situación "
                                    "antes de anularla."));
        return;
    }
    const bool contabilizada = p.Factura.value(QStringLiteral("Contabilizada")).toString() == QLatin1String("SI");
    if (sinBatuz == QLatin1String("NO") && !contabilizada) {
        MensajeAviso(QStringLiteral("¡La factura debe estar previamente contabilizada!"));
        return;
    }
    // Stays empty for a local cancellation, which then skips the confirmation below.
    QString pregunta;
    if (via == TViaAnulacion::TicketBAI)
        pregunta = m_ajuste.TieneBATUZ != QLatin1String("SI")
                       ? QStringLiteral("¿Está seguro de que desea anular y enviar la factura actual al servicio de TicketBAI?")
                       : QStringLiteral("¿Está seguro de que desea anular la factura actual?");
    else if (via == TViaAnulacion::SDH)
        pregunta = QStringLiteral("¿Está seguro de que desea anular y enviar la factura actual al servicio de SDH?");
    QString respuesta;
    if (!pregunta.isEmpty() && MensajeConfirmacion(pregunta, QStringLiteral("NO"), respuesta) == QLatin1String("NO"))
        return;
    p.FechaAnulacion = QDateTime(Reloj::Hoy(), QTime(0, 0));
    p.ConContabilidad = contabilizada && sinBatuz == QLatin1String("NO");
    if (p.ConContabilidad) {
        if (TAnulacionFactura::ContabilidadEnOtraBase(p.Factura))
            MensajeInformacion(QStringLiteral("La empresa contable es distinta a la de facturación. Deberá realizar el "
                                              "contraasiento correspondiente de forma manual."));
        QString fecha = Reloj::Hoy().toString(QStringLiteral("dd/MM/yyyy"));
        MensajePeticion(QStringLiteral("Introduzca la Fecha de Anulación de la factura: "), fecha);
        if (!EsFechaValida(fecha, QStringLiteral("Fecha de Anulación")))
            return;
        p.FechaAnulacion = TextoAFechaHora(fecha);
        // Where exercises follow the calendar year, an invoice of 2023 cancelled on 10/01/2024
        // raises the question; a date within the invoice's own exercise short-circuits past it.
        if (m_facturacion->GetEjercicio(p.FechaAnulacion) != p.Ejercicio &&
            MensajeConfirmacion(QStringLiteral("La Fecha de Anulación no pertenece al mismo ejercicio de la factura.¿Desea "
                                               "continuar en cualquier caso?"),
                                QStringLiteral("NO"), respuesta) == QLatin1String("NO"))
            return;
    }
    if (!AceptarInformeValidacion(m_facturacion->ValidacionPreviaFacturacionGeneral(),
                                  QStringLiteral("Validación previa de Facturación General")))
        return;
    QString error, aviso;
    bool anulada = false;
    {
        TCursorEspera espera;
        anulada = anulacion.Anular(p, Tributarios(), error, aviso);
    }
    // Done after a failure too, as the refusal may come from a change made at another workstation
    // that the window does not show yet.
    Table1->Refresh();
    RegistroMostrado();
    if (!anulada) {
        MensajeAviso(QStringLiteral("¡No se ha podido anular la factura ") +
                     QString::number(NumeroDeFactura(p.Factura)) + QStringLiteral("! Motivo: ") +
                     error);
        return;
    }
    if (!aviso.isEmpty())
        MensajeAviso(aviso);
    // Sent once the cancellation is saved: a sending that fails leaves it pending to send.
    if (via == TViaAnulacion::TicketBAI && m_ajuste.TieneBATUZ == QLatin1String("NO"))
        EnviarTicketBAIFactura();
    else if (via == TViaAnulacion::SDH)
        EnviarSDHFactura();
    else
        return;
    // The sending may have changed the row again, so it is read a second time.
    Table1->Refresh();
    RegistroMostrado();
}
