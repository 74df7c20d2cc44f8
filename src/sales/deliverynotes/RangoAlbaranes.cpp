/*
 * Handles the note, customer and date limits shared by delivery-note range dialogs. CrearRango
 * must run first, because the other methods use the boxes it sets up. The two validity checks come
 * next, and ValoresRango then turns the texts into typed values.
 */
#include "sales/deliverynotes/RangoAlbaranes.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/dialogs/PieListado.h"
#include "platform/ui/Controles.h"

void TRangoAlbaranes::CrearRango(const TCamposRango& Edit, const QString& FechaDesde, const QString& FechaHasta,
                                 bool TitulosCompletos)
{
    const auto hasta = [TitulosCompletos](const char* Que) {
        return TitulosCompletos ? QStringLiteral("Hasta ") + QString::fromUtf8(Que) : QStringLiteral("Hasta");
    };
    // The initial limits 0 and 999999999 take in every number of up to nine digits, so an
    // untouched range leaves none of those out.
    Edit(DesdeAlbaran, "DesdeAlbaran", QStringLiteral("Desde Albarán"), QStringLiteral("0"), 9);
    Edit(HastaAlbaran, "HastaAlbaran", hasta("Albarán"), QStringLiteral("999999999"), 9);
    Edit(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    Edit(HastaCliente, "HastaCliente", hasta("Cliente"), QStringLiteral("999999999"), 9);
    Edit(DesdeFecha, "DesdeFecha", QStringLiteral("Desde Fecha"), FechaDesde, 10);
    Edit(HastaFecha, "HastaFecha", hasta("Fecha"), FechaHasta, 10);
}

void TRangoAlbaranes::PonerAlbaranes(int Desde, int Hasta)
{
    DesdeAlbaran->SetText(QString::number(Desde));
    HastaAlbaran->SetText(QString::number(Hasta));
}

bool TRangoAlbaranes::NumerosRangoValidos() const
{
    const std::pair<TEdit*, const char*> numeros[] = {{DesdeAlbaran, "Desde Albaran"},
                                                      {HastaAlbaran, "Hasta Albaran"},
                                                      {DesdeCliente, "Desde Cliente"},
                                                      {HastaCliente, "Hasta Cliente"}};
    // Stops at the first box that fails, so the boxes after it are not checked in that call.
    for (const auto& [edit, titulo] : numeros)
        if (!EsEnteroValido(edit->Text(), QLatin1String(titulo)))
            return false;
    return true;
}

bool TRangoAlbaranes::FechasRangoValidas() const
{
    // The second date is checked only when the first is valid.
    return EsFechaValida(DesdeFecha->Text(), QStringLiteral("Desde Fecha")) &&
           EsFechaValida(HastaFecha->Text(), QStringLiteral("Hasta Fecha"));
}

TRangoAlbaranes::TValores TRangoAlbaranes::ValoresRango() const
{
    TValores v;
    QDate desde, hasta;
    // The results of these reads are not looked at, so both validity checks have to pass before
    // this method is called.
    rutinas::LeerEntero(DesdeAlbaran->Text(), v.DesdeAlbaran);
    rutinas::LeerEntero(HastaAlbaran->Text(), v.HastaAlbaran);
    rutinas::LeerEntero(DesdeCliente->Text(), v.DesdeCliente);
    rutinas::LeerEntero(HastaCliente->Text(), v.HastaCliente);
    rutinas::LeerFecha(DesdeFecha->Text(), desde);
    rutinas::LeerFecha(HastaFecha->Text(), hasta);
    v.DesdeFecha = QDateTime(desde, QTime(0, 0));
    // The upper limit is the start of its day: with 31 December as the last date, a value at 10:00
    // that day is already later than HastaFecha.
    v.HastaFecha = QDateTime(hasta, QTime(0, 0));
    return v;
}
