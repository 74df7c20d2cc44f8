/*
 * Lists invoices of a range of dates, customers, numbers, agents and account managers, with row
 * filters, sort orders, totals and access to related windows. The class supplies the specific
 * parts of TVentanaConsultaVentas: Sentencia builds the query and its values, CompletarFilas
 * reshapes the rows that come back, and FilaVisible, ColorFila and IndiceOrdenacion decide how the
 * loaded rows appear. Posted and cancelled states are not in the SQL; they are filtered over the
 * loaded rows. The base-currency valuation overwrites amounts during loading, so changing it needs
 * a new query.
 */
#include "sales/invoices/TfFACTCFAC.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "sales/invoices/DetalleAlbaranesFactura.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace
{
// BaseImponible, ImporteIVA and CuentaBancaria are not read from the query; CompletarFilas creates
// them under these exact names.
const QVector<TColumnaConsulta> kColumnasFacturas = {
    {"NumeroFactura", "Nº Factura", 58},
    {"Fecha", {}, 63},
    {"CodigoCliente", "Cliente", 56},
    {"Nombre", {}, 203},
    {"CIF", {}, 83},
    {"ImporteBruto", "Imp.Bruto", 0, true},
    {"ImportePortes", "Imp.Portes", 0, true},
    {"BaseImponible", "B.Imponible", 76, true},
    {"ImporteIVA", "Imp.IVA", 0, true},
    {"TotalFactura", "Total Factura", 77, true},
    {"AbreviaturaMoneda", "Mon", 30},
    {"Contabilizada", {}, 31},
    {"Origen", {}, 79},
    {"CodigoAgente", "C.Agente", 56},
    {"NombreAgente", "Nombre Agente", 203},
    {"CodigoResponsableCuenta", "C.Responsable", 56},
    {"NombreResponsableCuenta", "Nombre Responsable", 203},
    {"DescripcionFPago", "Forma Pago", 203},
    {"CuentaBancaria", "Cuenta Bancaria"},
    {"DtoPPago", "Dto.P.Pago"},
    {"ImporteDtoPPago", "Imp.Dto.P.Pago", 0, true},
    {"RgoFinanciacion", "Rgo.Financiación"},
    {"ImporteRgoFinanciacion", "Imp.Rgo.Financiación", 0, true},
    {"DtoComercial", "Dto.Comercial"},
    {"ImporteDtoComercial", "Imp.Dto.Comercial", 0, true},
    {"DtoEspecial", "Dto.Especial"},
    {"ImporteDtoEspecial", "Imp.Dto.Especial", 0, true},
};

// Amounts that the base-currency valuation multiplies by the invoice's exchange rate.
const char* const kImportesCambio[] = {"ImporteBruto",        "ImportePortes",          "ImporteDtoPPago",
                                       "ImporteRgoFinanciacion", "ImporteDtoComercial", "ImporteDtoEspecial",
                                       "TotalFactura",        "BaseImponible",          "ImporteIVA"};

// Text that is empty or not a number gives 0, which Sentencia treats as an open lower bound value
// in rango.
qint64 Entero(const QLineEdit* e) { return e->text().trimmed().toLongLong(); }
} // namespace

TfFACTCFAC::TfFACTCFAC(QWidget* parent)
    : TVentanaConsultaVentas(parent, QStringLiteral("fFACTCFAC"), Titulo(), kColumnasFacturas)
{
    // The default range is the whole current year: during 2024 it runs from 01/01/2024 to
    // 31/12/2024.
    const QString anio = QString::number(Reloj::Hoy().year());
    EditDesdeFFactura = Edit("EditDesdeFFactura", QStringLiteral("Desde Fecha Factura"), "01/01/" + anio, 0, 0);
    EditHastaFFactura = Edit("EditHastaFFactura", QStringLiteral("Hasta"), "31/12/" + anio, 0, 1);
    EditDesdeCliente = Edit("EditDesdeCliente", QStringLiteral("Desde Cliente"), "0", 1, 0);
    EditHastaCliente = Edit("EditHastaCliente", QStringLiteral("Hasta"), "999999999", 1, 1);
    EditDesdeFactura = Edit("EditDesdeFactura", QStringLiteral("Desde Nº Factura"), "0", 2, 0);
    EditHastaFactura = Edit("EditHastaFactura", QStringLiteral("Hasta"), "999999999", 2, 1);
    EditDesdeAgente = Edit("EditDesdeAgente", QStringLiteral("Desde Agente"), "0", 3, 0);
    EditHastaAgente = Edit("EditHastaAgente", QStringLiteral("Hasta"), "999999999", 3, 1);
    EditDesdeResponsableCuenta =
        Edit("EditDesdeResponsableCuenta", QStringLiteral("Desde Responsable"), "0", 4, 0);
    EditHastaResponsableCuenta = Edit("EditHastaResponsableCuenta", QStringLiteral("Hasta"), "999999999", 4, 1);
    CopiarDesdeAHasta(EditDesdeCliente, EditHastaCliente);
    CopiarDesdeAHasta(EditDesdeAgente, EditHastaAgente);
    CopiarDesdeAHasta(EditDesdeResponsableCuenta, EditHastaResponsableCuenta);
    for (QLineEdit* e : {EditDesdeCliente, EditHastaCliente})
        BuscarEnTabla(e, QStringLiteral("CLIENTE"));
    for (QLineEdit* e : {EditDesdeAgente, EditHastaAgente})
        BuscarEnTabla(e, QStringLiteral("AGENTE"));
    for (QLineEdit* e : {EditDesdeResponsableCuenta, EditHastaResponsableCuenta})
        BuscarEnTabla(e, QStringLiteral("RESPCTA"));

    QWidget* opciones = Grupo(QStringLiteral("Opciones"));
    PorFechaFactura = Opcion("PorFechaFactura", QStringLiteral("Por Fecha Factura"), opciones);
    PorCliente = Opcion("PorCliente", QStringLiteral("Por Cliente"), opciones);
    PorNumeroFactura = Opcion("PorNumeroFactura", QStringLiteral("Por Nº Factura"), opciones);
    PorAgente = Opcion("PorAgente", QStringLiteral("Por Agente"), opciones);
    PorResponsable = Opcion("PorResponsable", QStringLiteral("Por Responsable"), opciones);
    // The initial choice agrees with the final branch of IndiceOrdenacion, which sorts by
    // customer.
    PorCliente->setChecked(true);
    QWidget* contable = Grupo(QStringLiteral("Situación Contable"));
    Contabilizadas = Situacion("Contabilizadas", QStringLiteral("Contabilizadas"), contable, true);
    SinContabilizar = Situacion("SinContabilizar", QStringLiteral("Sin Contabilizar"), contable, true);
    QWidget* situacion = Grupo(QStringLiteral("Situación"));
    Normales = Situacion("Normales", QStringLiteral("Normales"), situacion, true);
    // Cancelled invoices start hidden, although the query does load them; FilaVisible leaves them
    // out.
    Anuladas = Situacion("Anuladas", QStringLiteral("Anuladas"), situacion, false);
    ValoracionEnMonedaBase = Situacion("ValoracionEnMonedaBase", QStringLiteral("Valoración en Moneda Base"),
                                       Grupo({}), true);

    pbAccederA_HistoricoFactura = Boton("pbAccederA_HistoricoFactura", QStringLiteral("Histórico de Facturas"),
                                        QStringLiteral("Acceso al Histórico de Facturas"));
    connect(pbAccederA_HistoricoFactura, &QPushButton::clicked, this, [this] { pbAccederA_HistoricoFacturaClick(); });
    // These four titles correspond one by one, in this order, to the fields returned by
    // CamposTotales. A change in one list needs the same change in the other.
    Terminar({QStringLiteral("Total Importe Bruto"), QStringLiteral("Total B.Imponible"),
              QStringLiteral("Total Importe IVA"), QStringLiteral("Total Facturas")});

    ConectarOpciones({PorFechaFactura, PorCliente, PorNumeroFactura, PorAgente, PorResponsable},
                     {Contabilizadas, SinContabilizar, Normales, Anuladas});
    // The valuation replaces the amounts as the rows load, so the original figures are no longer
    // in the model and a click has to load the invoices again.
    connect(ValoracionEnMonedaBase, &QCheckBox::clicked, this, [this] { pbAplicarClick(); });
    connect(pbTotales, &QPushButton::clicked, this, [this] { pbTotalesClick(); });
}

bool TfFACTCFAC::ValidacionDatosOK()
{
    // The chain stops at the first field that fails, so the fields after it, and the check boxes
    // below, are not examined in that attempt.
    if (!EsFechaValida(EditDesdeFFactura->text(), QStringLiteral("Desde Fecha Factura")) ||
        !EsFechaValida(EditHastaFFactura->text(), QStringLiteral("Hasta Fecha Factura")) ||
        !EsEnteroValido(EditDesdeCliente->text(), QStringLiteral("Desde Cliente")) ||
        !EsEnteroValido(EditHastaCliente->text(), QStringLiteral("Hasta Cliente")) ||
        !EsEnteroValido(EditDesdeFactura->text(), QStringLiteral("Desde Nº Factura")) ||
        !EsEnteroValido(EditHastaFactura->text(), QStringLiteral("Hasta Nº Factura")) ||
        !EsEnteroValido(EditDesdeAgente->text(), QStringLiteral("Desde Agente")) ||
        !EsEnteroValido(EditHastaAgente->text(), QStringLiteral("Hasta Agente")) ||
        !EsEnteroValido(EditDesdeResponsableCuenta->text(), QStringLiteral("Desde Responsable")) ||
        !EsEnteroValido(EditHastaResponsableCuenta->text(), QStringLiteral("Hasta Responsable")))
        return false;
    // Both pairs of boxes are tested before returning, so leaving both pairs empty shows the
    // notice twice, once per pair.
    bool ok = true;
    if (!Contabilizadas->isChecked() && !SinContabilizar->isChecked()) {
        MensajeAviso(QStringLiteral("¡Debe seleccionar al menos una Situación!"));
        ok = false;
    }
    if (!Normales->isChecked() && !Anuladas->isChecked()) {
        MensajeAviso(QStringLiteral("¡Debe seleccionar al menos una Situación!"));
        ok = false;
    }
    return ok;
}

// Builds the statement with "?" parameters for the ranges, leaving their values in Valores. Join
// and Where are pieces of SQL supplied by the caller.
QString TfFACTCFAC::Sentencia(QVariantList& Valores, const QString& Join, const QString& Where)
{
    // Column order matters: CompletarFilas keeps what comes before BaseImponible1 and drops the
    // rest. A new column that the grid, FilaVisible or ColorFila needs must go before it; one that
    // only feeds a calculation goes after. Situacion is kept for this reason, though it has no
    // grid column.
    QString sql = QStringLiteral(
        "SELECT F.NumeroFactura, F.Fecha, F.CodigoCliente, F.Nombre, F.CodigoMoneda, F.CIF, "
        "M.Abreviatura AS AbreviaturaMoneda, F.Origen, F.ImporteBruto, F.ImportePortes, F.TotalFactura, "
        "A.Nombre AS NombreAgente, FP.Descripcion AS DescripcionFPago, F.Contabilizada, "
        "F.DtoPPago, F.ImporteDtoPPago, F.DtoComercial, F.ImporteDtoComercial, F.DtoEspecial, "
        "F.ImporteDtoEspecial, F.RgoFinanciacion, F.ImporteRgoFinanciacion, F.CodigoAgente, "
        "F.CodigoResponsableCuenta, R.Nombre AS NombreResponsableCuenta, F.Situacion, "
        "F.BaseImponible1, F.BaseImponible2, F.BaseImponible3, F.ImporteIVA1, F.ImporteIVA2, F.ImporteIVA3, "
        "F.ImporteRgo1, F.ImporteRgo2, F.ImporteRgo3, F.CodigoIBAN, F.CodigoEntidad, F.CodigoSucursal, "
        "F.DigitosControl, F.NumeroCuenta, F.Cambio"
        "  FROM FACTURA F ");
    // Join goes right after "FACTURA F", so it can refer to the invoice by the alias F.
    sql += Join;
    // LEFT JOIN keeps invoices whose currency, payment method, agent or account manager has no
    // match; the joined names are then null.
    sql += QStringLiteral("  LEFT JOIN MONEDA M ON F.CodigoMoneda = M.Codigo "
                          "  LEFT JOIN FPAGO FP ON F.CodigoFPago = FP.Codigo "
                          "  LEFT JOIN AGENTE A ON F.CodigoAgente = A.Codigo "
                          "  LEFT JOIN RESPCTA R ON F.CodigoResponsableCuenta = R.Codigo "
                          "  LEFT JOIN AGRPCION AG ON F.CodigoAgrupacion = AG.Codigo "
                          "  WHERE ");
    // A lower bound of 0, also what an empty field gives, turns the fourth argument to true; from
    // 1 upwards it is false. The date range below always passes false.
    const auto rango = [&Valores](const QString& Campo, qint64 Desde, qint64 Hasta) {
        return CondicionRangoParametros(Campo, Desde, Hasta, Desde == 0, Valores);
    };
    QStringList condiciones;
    // Parameters are positional, so the conditions must be built in the order in which they are
    // joined. The << chain evaluates from left to right and keeps it that way.
    condiciones << rango(QStringLiteral("F.NumeroFactura"), Entero(EditDesdeFactura), Entero(EditHastaFactura))
                << rango(QStringLiteral("F.CodigoCliente"), Entero(EditDesdeCliente), Entero(EditHastaCliente))
                // The agent code is a small integer: compared as an integer, a bound beyond its
                // range still selects.
                << rango(QStringLiteral("CAST(F.CodigoAgente AS INTEGER)"), Entero(EditDesdeAgente),
                         Entero(EditHastaAgente))
                << rango(QStringLiteral("F.CodigoResponsableCuenta"), Entero(EditDesdeResponsableCuenta),
                         Entero(EditHastaResponsableCuenta))
                << CondicionRangoParametros(QStringLiteral("F.Fecha"), TextoAFechaHora(EditDesdeFFactura->text()),
                                            TextoAFechaHora(EditHastaFFactura->text()), false, Valores);
    sql += condiciones.join(QStringLiteral(" AND "));
    // Where arrives without a leading AND and is added without brackets. AND binds tighter than
    // OR, so a condition with an outer OR has to come already bracketed or it would escape the
    // ranges above.
    if (!Where.isEmpty())
        sql += QStringLiteral(" AND ") + Where;
    return sql;
}

// The totals of the three bases, the bank account as one text, and the valuation in the base
// currency when asked; the parts they come from stay out of the rows.
void TfFACTCFAC::CompletarFilas(TResultadoConsulta& r)
{
    // Looks up positions in r.Campos, the layout of the query. The new layout is in campos, and
    // the two agree only for the columns before BaseImponible1.
    const auto indice = [&r](const char* Campo) { return int(r.Campos.indexOf(QLatin1String(Campo))); };
    // Null parts count as 0, so an invoice with a single tax rate adds up correctly and the sum
    // itself is never null.
    const auto suma = [&](const QVector<QVariant>& f, std::initializer_list<const char*> Campos) {
        double s = 0;
        for (const char* c : Campos)
            s += f.value(indice(c)).toDouble();
        return s;
    };
    const auto texto = [&](const QVector<QVariant>& f, const char* Campo) {
        return f.value(indice(Campo)).toString().trimmed();
    };
    const bool base = ValoracionEnMonedaBase->isChecked();
    const int cambio = indice("Cambio");
    const int abreviatura = indice("AbreviaturaMoneda");
    // With the present SELECT, BaseImponible1 is at position 26, so 26 names are kept and the
    // three new ones take positions 26, 27 and 28.
    QStringList campos = r.Campos.mid(0, indice("BaseImponible1"));
    campos << QStringLiteral("BaseImponible") << QStringLiteral("ImporteIVA") << QStringLiteral("CuentaBancaria");
    for (QVector<QVariant>& f : r.Filas) {
        // The 3 stands for the names just added to campos: 29 - 3 = 26 values copied. Adding
        // another calculated column means changing this number too.
        QVector<QVariant> fila = f.mid(0, campos.size() - 3);
        // ImporteIVA includes the amounts ImporteRgo1 to ImporteRgo3: with ImporteIVA1 210,
        // ImporteRgo1 52 and the rest null it gives 262.
        fila << suma(f, {"BaseImponible1", "BaseImponible2", "BaseImponible3"})
             << suma(f, {"ImporteIVA1", "ImporteIVA2", "ImporteIVA3", "ImporteRgo1", "ImporteRgo2", "ImporteRgo3"});
        const QString iban = texto(f, "CodigoIBAN");
        // The IBAN wins when there is one. Otherwise the four parts are run together without
        // separators: 0001, 0002, 03 and 0000000004 give 00010002030000000004.
        fila << (iban.isEmpty() ? texto(f, "CodigoEntidad") + texto(f, "CodigoSucursal") + texto(f, "DigitosControl") +
                                      texto(f, "NumeroCuenta")
                                : iban);
        if (base) {
            // The rate is read from f because Cambio lies after the cut and is absent from fila. A
            // total of 100 with a rate of 1.1 becomes 110; no rounding is done here.
            const double k = f.value(cambio).toDouble();
            for (const char* c : kImportesCambio) {
                const int i = int(campos.indexOf(QLatin1String(c)));
                if (!fila[i].isNull())
                    fila[i] = fila[i].toDouble() * k;
            }
            // The index comes from the query's layout but also holds in fila, since
            // AbreviaturaMoneda is before the cut.
            fila[abreviatura] = TModuloDatos::AbreviaturaMonedaBase;
        }
        // The row is replaced only now because the sums, the account texts and the rate are all
        // read from the original f.
        f = fila;
    }
    // Must wait until the loop ends: indice searches r.Campos, and with the new names it would no
    // longer find parts such as ImporteIVA2 or CodigoIBAN.
    r.Campos = campos;
}

// The two states are independent and both must be allowed: a posted, cancelled invoice appears
// only with Contabilizadas and Anuladas checked. Only the exact texts "SI" and "Anulada" count;
// another value, null included, is taken as not posted or as normal.
bool TfFACTCFAC::FilaVisible(int Fila) const
{
    const bool contabilizada = Modelo->Valor(Fila, QStringLiteral("Contabilizada")).toString() == QLatin1String("SI");
    const bool anulada = Modelo->Valor(Fila, QStringLiteral("Situacion")).toString() == QLatin1String("Anulada");
    return (contabilizada ? Contabilizadas->isChecked() : SinContabilizar->isChecked()) &&
           (anulada ? Anuladas->isChecked() : Normales->isChecked());
}

// Cancelled invoices are purple even when posted, posted ones red.
QColor TfFACTCFAC::ColorFila(int Fila) const
{
    if (Modelo->Valor(Fila, QStringLiteral("Situacion")).toString() == QLatin1String("Anulada"))
        return ColorTema(0x800080);
    // The colour is written with blue in the high byte and red in the low one, so 0x0000FF is red.
    if (Modelo->Valor(Fila, QStringLiteral("Contabilizada")).toString() == QLatin1String("SI"))
        return ColorTema(0x0000FF);
    // An invalid QColor means the row has no colour of its own.
    return {};
}

// Gives each order its own index name and fields. All of them end in NumeroFactura, which settles
// ties: two invoices of one customer on the same day come out by number.
void TfFACTCFAC::IndiceOrdenacion(QString& Nombre, QStringList& Campos) const
{
    if (PorFechaFactura->isChecked()) {
        Nombre = QStringLiteral("PorFechaFactura");
        Campos = {"Fecha", "NumeroFactura"};
    } else if (PorNumeroFactura->isChecked()) {
        Nombre = QStringLiteral("PorNumeroFactura");
        Campos = {"NumeroFactura"};
    } else if (PorAgente->isChecked()) {
        Nombre = QStringLiteral("PorAgente");
        Campos = {"CodigoAgente", "Fecha", "NumeroFactura"};
    } else if (PorResponsable->isChecked()) {
        Nombre = QStringLiteral("PorResponsable");
        Campos = {"CodigoResponsableCuenta", "Fecha", "NumeroFactura"};
    } else {
        Nombre = QStringLiteral("PorCliente");
        Campos = {"CodigoCliente", "Fecha", "NumeroFactura"};
    }
}

QStringList TfFACTCFAC::CamposTotales() const
{
    // BaseImponible and ImporteIVA exist only after CompletarFilas, so these names refer to the
    // finished rows. With the valuation on, those rows hold converted amounts.
    return {"ImporteBruto", "BaseImponible", "ImporteIVA", "TotalFactura"};
}

TForm* TfFACTCFAC::pbAccederA_HistoricoFacturaClick(QObject*)
{
    const int fila = FilaActual();
    // A negative row means there is no current invoice, and no window is opened.
    if (fila < 0)
        return nullptr;
    return AbrirDocumento(QStringLiteral("TfFACTHFAC"), QStringLiteral("Histórico de Facturas"),
                          Modelo->Valor(fila, QStringLiteral("NumeroFactura")));
}

void TfFACTCFAC::VerDetalledeAlbaranClick(QObject*)
{
    // FilaActual gives a row that Modelo accepts directly, so no translation from the grid is
    // needed here. With no current row nothing happens.
    const int fila = FilaActual();
    if (fila >= 0)
        VerDetalleAlbaranesFactura(Modelo->Valor(fila, QStringLiteral("NumeroFactura")),
                                   Modelo->Valor(fila, QStringLiteral("Fecha")).toDate());
}

// The totals toggle reloads the invoices (the totals are computed as the rows load).
void TfFACTCFAC::pbTotalesClick(QObject*) { EjecutarConsulta(); }
