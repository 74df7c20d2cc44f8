/*
 * Decides what may be edited on an invoice, turns stored codes into combo positions and back, and
 * checks an invoice row before it is kept. The tax setting becomes a string of case digits, which
 * is matched against the digits of a control's tag; the CIF has a further rule that also looks at
 * the TicketBAI state. Code lists and index functions are tied by position, so an item moved in
 * one must move in the other. The row check reaches the database and the user only through the
 * callbacks of its environment, and it may change the row it is given.
 */
#include "sales/invoices/CasosEdicionFactura.h"
#include "core/data/module/Numeracion.h"

#include "core/data/routines/ComprobacionIdentidad.h"
#include "core/data/routines/RutinasComunes.h"

namespace
{
// A missing field and a null one both read as an empty text, so the checks below can't tell them
// apart.
QString TextoCampo(const QVariantMap& Fila, const char* Campo)
{
    return Fila.value(QString::fromLatin1(Campo)).toString();
}

// A missing field or a text that is no number reads as 0.
double NumeroCampo(const QVariantMap& Fila, const QString& Campo)
{
    return Fila.value(Campo).toDouble();
}

// Takes out each space, inner ones included, but no other white space such as tabs. It works on
// its own copy, so the caller's text stays as it was.
QString SinBlancos(QString s)
{
    s.remove(QLatin1Char(' '));
    return s;
}
} // namespace

// In normal mode "SI" with "Gipuzkoa" gives "35", and in provisional mode "46"; "NO" gives "1" or
// "2". The digits add up: case 5 opens controls on top of those case 3 opens, it doesn't replace
// them.
QString CasosEdicionFactura(bool Provisional, const TAjusteTributarioFactura& Ajuste)
{
    if (Ajuste.TieneTicketBAI == QLatin1String("NO"))
        return Provisional ? QStringLiteral("2") : QStringLiteral("1");
    if (Ajuste.TieneTicketBAI != QLatin1String("SI"))
        return {};
    QString casos = Provisional ? QStringLiteral("4") : QStringLiteral("3");
    // The name must match exactly here, while ReglaCIFFactura accepts a text that merely contains
    // it.
    if (Ajuste.OrganismoTributario == QLatin1String("Gipuzkoa"))
        casos += Provisional ? QLatin1Char('6') : QLatin1Char('5');
    return casos;
}

// The tag is read as a set of decimal digits, and one digit in common is enough. With cases "35",
// tag 12456 is editable through its 5 and tag 1234 through its 3, but tag 124 is not.
bool EditablePorEtiqueta(int Etiqueta, const QString& Casos)
{
    // Tag 0 means locked in all cases, so it is settled before its digit could be compared.
    if (Etiqueta == 0)
        return false;
    const QString digitos = QString::number(Etiqueta);
    // With empty cases the loop doesn't run and the control stays locked.
    for (const QChar c : Casos)
        if (digitos.contains(c))
            return true;
    return false;
}

// With TicketBAI in normal mode (case 3), the tags 1234 and 13 stay open while 124 and 12456
// close; case 5 reopens only 12456, the address fields and the CIF. Tag 13 is closed in
// provisional mode, since it has none of 2, 4 and 6. Two controls may show the same field, as
// NumeroFacturaAnterior does, so the field name is no unique key.
const QList<TControlFactura>& ControlesFactura()
{
    static const QList<TControlFactura> controles{
        {"EditDireccion", "Direccion", 12456},
        {"EditCodigoPostal", "CodigoPostal", 12456},
        {"EditPoblacion", "Poblacion", 12456},
        {"EditProvincia", "Provincia", 12456},
        {"EditPais", "Pais", 12456},
        {"EditCodigoPais", "CodigoPais", 12456},
        {"EditCIF", "CIF", 12456},
        {"EditOrigen", "Origen", 1234},
        {"EditCodigoAgrupacion", "CodigoAgrupacion", 1234},
        {"EditCodigoAgente", "CodigoAgente", 1234},
        {"EditCodigoResponsableCuenta", "CodigoResponsableCuenta", 1234},
        {"EditFacturaContabilizada", "Contabilizada", 1234},
        {"EditFacturaContabilizadaComisiones", "ContabilizadaComisiones", 1234},
        {"EditEnviadaEMail", "EnviadaEMail", 1234},
        {"EditTipoFacturaRectificativa", "TipoFacturaRectificativa", 1234},
        {"EditClaveTipoFactura", "ClaveTipoFactura", 1234},
        {"EditCausaExencion", "", 1234},
        {"EditCausaBaseNoSujeta", "", 1234},
        {"EditFechaInicioPeriodo", "FechaInicioPeriodo", 1234},
        {"EditFechaFinalPeriodo", "FechaFinalPeriodo", 1234},
        {"EditNBaseNoSujeta1", "", 1234},
        {"EditNBaseNoSujeta2", "", 1234},
        {"EditNBaseNoSujeta3", "", 1234},
        {"EditCodigoEntidad", "CodigoEntidad", 1234},
        {"EditCodigoSucursal", "CodigoSucursal", 1234},
        {"EditDigitosControl", "DigitosControl", 1234},
        {"EditNumeroCuenta", "NumeroCuenta", 1234},
        {"EditCodigoFPago", "CodigoFPago", 1234},
        {"EditCodigoIBAN", "CodigoIBAN", 1234},
        {"EditCodigoSWIFT", "CodigoSWIFT", 1234},
        {"EditSituacionTBAI", "SituacionTBAI", 1234},
        {"EditClaveRegimenIVA", "", 1234},
        {"EditSituacionSDH", "SituacionSDH", 1234},
        {"EditClaveRegimenIVA2", "", 1234},
        {"EditNombre", "Nombre", 124},
        {"EditRazonSocial", "RazonSocial", 124},
        {"EditEmpresaContable", "EmpresaContable", 124},
        {"EditAnticipo", "Anticipo", 124},
        {"cbEsFacturaTerceros", "EsFacturaTerceros", 124},
        {"EditNumeroFacturaAuxiliar", "NumeroFacturaAuxiliar", 124},
        {"EditNumeroFacturaRectificada", "NumeroFacturaRectificada", 124},
        {"EditFacturaAnulada", "Situacion", 124},
        {"EditVentanillaUnicaIVA", "VentanillaUnicaIVA", 124},
        {"EditCambio", "Cambio", 124},
        {"EditImporteBruto", "ImporteBruto", 124},
        {"EditBaseImponible1", "BaseImponible1", 124},
        {"EditPorcentajeIVA1", "PorcentajeIVA1", 124},
        {"EditImporteIVA1", "ImporteIVA1", 124},
        {"EditBaseImponible2", "BaseImponible2", 124},
        {"EditPorcentajeIVA2", "PorcentajeIVA2", 124},
        {"EditImporteIVA2", "ImporteIVA2", 124},
        {"EditBaseImponible3", "BaseImponible3", 124},
        {"EditPorcentajeIVA3", "PorcentajeIVA3", 124},
        {"EditImporteIVA3", "ImporteIVA3", 124},
        {"EditTotalFactura", "TotalFactura", 124},
        {"DBGrid1", "", 13},
        {"EditNumeroFactura", "NumeroFactura", 0},
        {"EditFecha", "Fecha", 0},
        {"EditHora", "Hora", 0},
        {"EditCodigoCliente", "CodigoCliente", 0},
        {"EditFechaOperacion", "", 0},
        {"EditNumeroFacturaAnterior", "NumeroFacturaAnterior", 0},
        {"EditFirmaFactura", "FirmaFactura", 0},
        {"EditNumeroFacturaAnterior2", "NumeroFacturaAnterior", 0},
    };
    return controles;
}

// Where it applies, this rule can be stricter than the CIF's tag. For "Gipuzkoa" in normal mode
// the cases are "35" and the 5 opens tag 12456, yet a "Pendiente" invoice gets CIFEditable false
// here, because only case 3 is tried.
TReglaCIFFactura ReglaCIFFactura(bool Provisional, const TAjusteTributarioFactura& Ajuste,
                                 const QString& SituacionTBAI)
{
    TReglaCIFFactura r;
    // Outside TicketBAI or these two authorities the result keeps its defaults; CIFEditable false
    // then means nothing, so callers must look at Aplica first.
    if (Ajuste.TieneTicketBAI != QLatin1String("SI") ||
        !(Ajuste.OrganismoTributario.contains(QLatin1String("Gipuzkoa")) ||
          Ajuste.OrganismoTributario.contains(QLatin1String("Araba"))))
        return r;
    r.Aplica = true;
    // Nothing to correct until the authority is known to hold the record: not while pending,
    // nor while a duplicate waits to be verified.
    r.ZuzenduVisible = !SituacionTBAI.isEmpty() && SituacionTBAI != QLatin1String("Pendiente") &&
                       SituacionTBAI != QLatin1String("Anulado-Correcto") &&
                       SituacionTBAI != QLatin1String("Duplicado - pendiente de verificar");
    // The CIF's own tag (no case 3) then leaves it editable only in provisional mode.
    r.CIFEditable = r.ZuzenduVisible ||
                    EditablePorEtiqueta(12456, Provisional ? QStringLiteral("4") : QStringLiteral("3"));
    return r;
}

// ---- Code lists ----

const QStringList& ElementosCausaExencion()
{
    // An item's position is the number in its code (E5 at 5), and IndiceCausaExencion relies on
    // that. A new item must keep the numbering without gaps.
    static const QStringList l{
        QString(),
        QStringLiteral("E1 - Art.20 Operaciones Interiores"),
        QStringLiteral("E2 - Art.21 Exportaciones de Bienes"),
        QStringLiteral("E3 - Art.22 Operaciones Asimiladas a las Exportaciones"),
        QStringLiteral("E4 - Art.23 y 24 Zonas Francas. Regímenes Aduaneros y Fiscales"),
        QStringLiteral("E5 - Art.25 Entregas de Bienes Destinados a Otro Estado Miembro"),
        QStringLiteral("E6 - Otros Artículos")};
    return l;
}

const QStringList& ElementosCausaBaseNoSujeta()
{
    // Same order as the codes in IndiceCausaBaseNoSujeta, shifted by one for the empty item.
    static const QStringList l{
        QString(),
        QStringLiteral("IE - No sujeto en el TAI por reglas de localización"),
        QStringLiteral("OT - No sujeto por el art. 7 u otros supuestos de no sujeción"),
        QStringLiteral("RL - No sujeto por reglas de localización"),
        QStringLiteral("VT - No sujeto, ventas realizadas por cuenta de terceros")};
    return l;
}

const QStringList& ElementosClaveRegimenIVA(bool PestanaSDH)
{
    // The two tabs differ only in how item 17 begins; both spellings give "17" in
    // CodigoElementoCombo, and the item sits at position 5 in both lists, so one index function
    // serves them.
    static const QString regimen17 = QStringLiteral(
        " Operación acogida a alguno de los regímenes previstos en el Capítulo XI del Título IX (OSS e IOSS)");
    static const auto lista = [](const QString& Item17) {
        return QStringList{
            QString(),
            QStringLiteral("08 - Operaciones sujetas al IPSI/IGIC"),
            QStringLiteral("11 - Arrendamiento sujeto a retención"),
            QStringLiteral("12 - Arrendamiento no sujeto a retención"),
            QStringLiteral("13 - Arrendamientos sujetas y no sujetas a retención"),
            Item17,
            QStringLiteral("19 - (REAGYP) Operaciones de actividades incluidas en el Régimen Especial de "
                           "Agricultura, Ganadería y Pesca"),
            QStringLiteral("54 - Operaciones realizadas desde Establecimientos Permanentes situados en Canarias, "
                           "Ceuta y Melilla")};
    };
    static const QStringList ticketBAI = lista(QStringLiteral("17 -") + regimen17);
    static const QStringList sdh = lista(QStringLiteral("17-") + regimen17);
    return PestanaSDH ? sdh : ticketBAI;
}

// "E5" gives 5 and an empty code gives 0, the empty item. "E9" is a number but lies beyond the
// seven items, so the current position stays, as it does for a text that is no number. Only a
// capital E is removed, so "e5" also keeps Actual.
int IndiceCausaExencion(const QString& Codigo, int Actual)
{
    if (Codigo.isEmpty())
        return 0;
    QString digitos = Codigo;
    digitos.remove(QLatin1Char('E'));
    bool ok = false;
    const int n = digitos.toInt(&ok);
    if (!ok)
        return Actual;
    return n >= 0 && n < ElementosCausaExencion().size() ? n : Actual;
}

int IndiceCausaBaseNoSujeta(const QString& Codigo)
{
    static const QStringList codigos{QStringLiteral("IE"), QStringLiteral("OT"), QStringLiteral("RL"),
                                     QStringLiteral("VT")};
    // indexOf answers -1 for an unknown code, so adding 1 selects the empty item; "OT", at 1,
    // gives 2. Unlike the exemption cause, an unknown code doesn't keep the current position.
    return static_cast<int>(codigos.indexOf(Codigo)) + 1;
}

// The codes must follow the order of ElementosClaveRegimenIVA: "17" is at 4 here and so selects
// item 5. An unknown or empty code selects item 0.
int IndiceClaveRegimenIVA(const QString& Codigo)
{
    static const QStringList codigos{QStringLiteral("08"), QStringLiteral("11"), QStringLiteral("12"),
                                     QStringLiteral("13"), QStringLiteral("17"), QStringLiteral("19"),
                                     QStringLiteral("54")};
    return static_cast<int>(codigos.indexOf(Codigo)) + 1;
}

// "E5 - Art.25 ..." is cut to "E5 " and trimmed to "E5". A text without a dash is taken whole
// before the cut to two characters.
QString CodigoElementoCombo(const QString& Texto)
{
    return Texto.section(QLatin1Char('-'), 0, 0).trimmed().left(2);
}

QString OrdenarListaFacturasRectificadas(QString Lista)
{
    // One pass isn't enough for longer runs: "1,,,2" becomes "1,,2" and only then "1,2". Each pass
    // shortens the text, so the loop ends. A leading comma is kept.
    while (Lista.contains(QLatin1String(",,")))
        Lista.replace(QLatin1String(",,"), QLatin1String(","));
    if (Lista.endsWith(QLatin1Char(',')))
        Lista.chop(1);
    return Lista;
}

// ---- Bank accounts ----

bool CCCFacturaValido(const QString& Entidad, const QString& Sucursal, const QString& DC,
                      const QString& Cuenta)
{
    // Blanks go only from the ends of each part, and short parts are not padded with zeros.
    return CCCValido(Entidad.trimmed() + Sucursal.trimmed() + DC.trimmed() + Cuenta.trimmed());
}

bool IBANValido(const QString& IBAN)
{
    const QString iban = SinBlancos(IBAN).toUpper();
    if (iban.isEmpty())
        return true;
    // Two country letters, two check digits and at least one account character make the minimum of
    // 5. This also guards the at() calls, which need those positions to exist.
    if (iban.size() < 5 || iban.size() > 34 || !iban.at(0).isLetter() || !iban.at(1).isLetter() ||
        !iban.at(2).isDigit() || !iban.at(3).isDigit())
        return false;
    // The check digits are worked out anew from the account part and the country, then compared
    // with the third and fourth characters. An empty answer counts as not valid.
    const QString digitos = DigitosControlSEPA(iban.mid(4), iban.left(2));
    return !digitos.isEmpty() && digitos == iban.mid(2, 2);
}

// ---- Checks of an invoice row ----

namespace
{
// Compared as texts, so a field absent from one row and empty in the other counts as unchanged.
bool Cambio(const QVariantMap& Fila, const QVariantMap& Anteriores, const char* Campo)
{
    return TextoCampo(Fila, Campo) != TextoCampo(Anteriores, Campo);
}

bool ComprobarSucursal(const QVariantMap& Fila, const TEntornoValidacionFactura& e)
{
    const QString entidad = TextoCampo(Fila, "CodigoEntidad"), sucursal = TextoCampo(Fila, "CodigoSucursal");
    // Only an exact "NO" turns the check off. A pair with just one half filled in is still looked
    // up.
    if (e.ValidarEntidadSucursal == QLatin1String("NO") || (entidad.isEmpty() && sucursal.isEmpty()))
        return true;
    if (e.ExisteEntidadSucursal && e.ExisteEntidadSucursal(entidad, sucursal))
        return true;
    // Reached when the pair isn't found or there is no look-up function. The record is opened only
    // after a yes; a no, a missing creation function or a failed creation refuses the data.
    return e.Confirmar(QStringLiteral("No existe la Entidad/Sucursal Bancaria. ¿Desea crearla ahora?")) &&
           e.CrearEntidadSucursal && e.CrearEntidadSucursal(entidad, sucursal);
}

bool ComprobarRectificadas(QVariantMap& Fila, const TEntornoValidacionFactura& e)
{
    const QString lista = SinBlancos(TextoCampo(Fila, "NumeroFacturaRectificada"));
    // A row that rectifies nothing must not keep rectification marks, so both are emptied and no
    // validator is called.
    if (lista.isEmpty()) {
        Fila[QStringLiteral("TipoFacturaRectificativa")] = QString();
        Fila[QStringLiteral("ClaveTipoFactura")] = QString();
        return true;
    }
    // The list is written back before it is validated, so the row keeps the form without blanks
    // even when the validator refuses it.
    Fila[QStringLiteral("NumeroFacturaRectificada")] = lista;
    // Without a validator the list is accepted as it stands.
    return !e.ValidarNumeroFacturaRectificada ||
           e.ValidarNumeroFacturaRectificada(lista, TextoCampo(Fila, "Origen"),
                                             NumeroCampo(Fila, QStringLiteral("TotalFactura")));
}
} // namespace

// Control picks the checks: Fila runs them all, a single control runs only its own, and Otro
// matches none, so it answers true with the row untouched. Aviso and Confirmar are called without
// testing that they are set, so the caller must supply both.
bool ValidarDatosFactura(QVariantMap& Fila, TControlValidado Control, const TEntornoValidacionFactura& e)
{
    const bool fila = Control == TControlValidado::Fila;
    bool ok = true;
    // Warns and marks the failure without returning, so one run can report several problems.
    const auto fallo = [&](const QString& Texto) {
        e.Aviso(Texto);
        ok = false;
    };
    if ((fila || Control == TControlValidado::Sucursal) && !ComprobarSucursal(Fila, e))
        ok = false;
    // Calls Aviso directly instead of fallo, so a wrong account code leaves ok as it was; the IBAN
    // check below does the same.
    if ((fila || Control == TControlValidado::NumeroCuenta) &&
        !CCCFacturaValido(TextoCampo(Fila, "CodigoEntidad"), TextoCampo(Fila, "CodigoSucursal"),
                          TextoCampo(Fila, "DigitosControl"), TextoCampo(Fila, "NumeroCuenta")))
        e.Aviso(QStringLiteral("¡La CCC (Entidad-Sucursal-DC-Numero de Cuenta) no es válida!"));
    if ((fila || Control == TControlValidado::IBAN) && !IBANValido(TextoCampo(Fila, "CodigoIBAN")))
        e.Aviso(QStringLiteral("¡El código IBAN no es válido!"));
    if (fila && TextoCampo(Fila, "EsFacturaTerceros") == QLatin1String("SI") &&
        TextoCampo(Fila, "NumeroFacturaAuxiliar").isEmpty())
        fallo(QStringLiteral("¡En facturas de terceros debe introducir el Número de Factura Auxiliar!"));
    if (fila) {
        // NBaseNoSujeta holds which of the three bases is not subject to VAT, and 0 means none.
        // With 2, only ImporteIVA2 is looked at, and an amount other than zero there fails the
        // row.
        const int noSujeta = Fila.value(QStringLiteral("NBaseNoSujeta")).toInt();
        for (int n = 1; n <= 3; ++n)
            if (noSujeta == n && !EsCero(NumeroCampo(Fila, QStringLiteral("ImporteIVA%1").arg(n)))) {
                fallo(QStringLiteral("¡Una Base Imponible No Sujeta no puede llevar IVA!"));
                break;
            }
    }
    if ((fila || Control == TControlValidado::NumeroFacturaRectificada) && !ComprobarRectificadas(Fila, e))
        ok = false;
    // Type and key are demanded only for the whole row: leaving the list's control doesn't fail
    // because they are still to be chosen.
    if (fila && !SinBlancos(TextoCampo(Fila, "NumeroFacturaRectificada")).isEmpty()) {
        if (TextoCampo(Fila, "TipoFacturaRectificativa").isEmpty())
            fallo(QStringLiteral("¡Debe seleccionar el Tipo de Factura Rectificativa!"));
        if (TextoCampo(Fila, "ClaveTipoFactura").isEmpty())
            fallo(QStringLiteral("¡Debe seleccionar la Clave del Tipo de Factura!"));
    }
    // Both the cause and the base number are needed; lacking either one fails the row.
    if (fila && TextoCampo(Fila, "Origen") == QLatin1String("Intracomunitario SP") &&
        (TextoCampo(Fila, "CausaBaseNoSujeta").isEmpty() || Fila.value(QStringLiteral("NBaseNoSujeta")).toInt() == 0))
        fallo(QStringLiteral("¡Con Origen Intracomunitario SP debe asignar una Base No Sujeta y seleccionar alguna "
                             "Causa de Base No Sujeta!"));
    if (fila && e.TieneTicketBAI == QLatin1String("SI")) {
        if (TextoCampo(Fila, "EsFacturaTerceros") == QLatin1String("SI") &&
            e.FuncionSerie != TFuncionSerie::NombreDe(TFuncionSerie::FacturasTerceros))
            fallo(QStringLiteral("¡No puede declarar una Factura de Terceros en esta serie!"));
        // Measured against the row as editing began. Answering no fails the row without a further
        // warning.
        if (Cambio(Fila, e.Anteriores, "SituacionTBAI") &&
            !e.Confirmar(QStringLiteral("¡Ha modificado la Situación de TicketBAI! ¿Está seguro de continuar?")))
            ok = false;
        // The field is compared as the bare code, the form CodigoElementoCombo yields, not as the
        // full item text.
        if (TextoCampo(Fila, "CausaExencion") == QLatin1String("E5") &&
            TextoCampo(Fila, "Origen") != QLatin1String("Intracomunitario"))
            fallo(QStringLiteral("¡El valor E5 en la Causa de Exención implica Origen Intracomunitario!"));
    }
    return ok;
}
