// The cash the till takes or pays against a bill, and the customers' advances, posted as a
// two-line journal entry in the books of the company they belong to.
#include "pos/TMDPuntoVenta.h"

#include "accounting/module/TMDContabilidad.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/MessageSink.h"
#include "platform/db/SqlConnection.h"
#include "sales/engine/TMDFacturacion.h"

#include <utility>

namespace
{

// The company of an advance's description: "(E:3) Entrega a cuenta" is company 3's; 0 when
// the description names none.
int EmpresaDeDescripcion(const QString& Descripcion)
{
    if (!Descripcion.startsWith(QLatin1String("(E:")))
        return 0;
    const qsizetype cierre = Descripcion.indexOf(QLatin1Char(')'));
    bool ok = false;
    const int empresa = Descripcion.mid(3, cierre - 3).trimmed().toInt(&ok);
    return cierre > 3 && ok ? empresa : 0;
}

} // namespace

bool TMDPuntoVenta::BuscarEfectoAContabilizar(const QString& Origen, const QString& NumeroDocumento,
                                              TEfectoAContabilizar& Efecto)
{
    QString clave = NumeroDocumento;
    clave.replace(QLatin1Char('/'), QLatin1Char(';'));
    // The key's elements are whole numbers: a text that is none finds nothing.
    const auto entero = [&](int i) {
        bool ok = false;
        const int n = ExtraerElemento(i, clave, QStringLiteral(";")).trimmed().toInt(&ok);
        return ok ? n : 0;
    };
    TSqlConnection& c = Conexion();
    Efecto = TEfectoAContabilizar();
    Efecto.Empresa = CodigoEmpresaActiva;
    TSqlResult fila;
    if (Origen.startsWith(QLatin1String("Cobro"))) {
        // The bill is in the books of the invoice's accounting company.
        const TSqlResult f =
            c.Execute(QStringLiteral("SELECT EmpresaContable FROM FACTURA WHERE NumeroFactura = ?"), {entero(1)});
        if (!f.ok)
            return false;
        if (!f.rows.isEmpty() && f.rows[0][0].toInt() != 0)
            Efecto.Empresa = f.rows[0][0].toInt();
        const int otra = Efecto.Empresa == CodigoEmpresaActiva ? 0 : Efecto.Empresa;
        fila = c.Execute(QStringLiteral("SELECT CodigoCuenta, Importe, Cambio FROM ") +
                             TMDFacturacion::PrefijoEmpresaContable(otra) +
                             QStringLiteral("COBRO WHERE Ejercicio = ? AND NumeroEfecto = ? AND NumeroOrden = ?"),
                         {entero(0), entero(1), entero(2)});
        Efecto.Haber = true;
        Efecto.Metalico = Origen == QLatin1String("Cobro Metalico");
    } else if (Origen == QLatin1String("Pago")) {
        fila = c.Execute(QStringLiteral("SELECT CodigoCuenta, Importe, Cambio FROM PAGO "
                                        "WHERE Ejercicio = ? AND NumeroEfecto = ? AND NumeroOrden = ?"),
                         {entero(0), entero(1), entero(2)});
        Efecto.Haber = false;
    } else if (Origen == QLatin1String("Anticipo")) {
        fila = c.Execute(QStringLiteral("SELECT CLIENTE.CuentaContable, EFECTIVO.Importe, EFECTIVO.Descripcion "
                                        "FROM EFECTIVO LEFT JOIN CLIENTE ON CLIENTE.Codigo = "
                                        "EFECTIVO.CodigoClienteProveedor WHERE EFECTIVO.Contador = ?"),
                         {entero(0)});
        if (fila.ok && !fila.rows.isEmpty()) {
            if (const int empresa = EmpresaDeDescripcion(TextoValor(fila.rows[0][2])))
                Efecto.Empresa = empresa;
            // An advance is in the base currency.
            fila.rows[0][2] = TModuloDatos::CambioMonedaBase;
        }
        Efecto.Haber = true;
        Efecto.Metalico = true;
    } else {
        return false;
    }
    if (!fila.ok || fila.rows.isEmpty())
        return false;
    Efecto.Cuenta = TextoValorRecortado(fila.rows[0][0]);
    Efecto.Importe = fila.rows[0][1].toDouble();
    Efecto.Cambio = fila.rows[0][2].toDouble();
    return !Efecto.Cuenta.isEmpty() && Efecto.Importe != 0;
}

// Only a company that exists and that the user may use receives an advance: its number comes
// from a description anyone can type.
bool TMDPuntoVenta::EmpresaAutorizada(int Empresa)
{
    if (Empresa == CodigoEmpresaActiva)
        return true;
    const bool autorizada = ModuloDatos &&
                            ModuloDatos->ExisteRegistroSinTabla(QStringLiteral("EMPRESA"), QString::number(Empresa)) &&
                            ModuloDatos->AccesoEmpresaAutorizado(CodigoUsuarioActivo, Empresa);
    if (!autorizada)
        MensajeAviso(QStringLiteral("¡No tiene acceso a la empresa ") + QString::number(Empresa) +
                     QStringLiteral("!. El anticipo no se ha contabilizado."));
    return autorizada;
}

bool TMDPuntoVenta::ContabilizarEfectoEnTransaccion(const QString& Origen, const QString& NumeroDocumento,
                                                    const QDateTime& Fecha, const QString& CodigoCuentaCaja,
                                                    const QString& Descripcion)
{
    TEfectoAContabilizar e;
    if (!BuscarEfectoAContabilizar(Origen, NumeroDocumento, e))
        return true;
    // A collection goes to the invoice's accounting company as the invoice says; only an
    // advance takes its company from a text.
    if (Origen == QLatin1String("Anticipo") && !EmpresaAutorizada(e.Empresa))
        return true;
    // The books of the target company on the company's one connection: the entry and both lines
    // stand or fall together.
    TMDContabilidad conta(m_db, e.Empresa);
    TTransaccion t(m_db);
    // The exercise of the date (which may start in any month), also for the entry's number.
    const int ejercicio = conta.GetEjercicio(Fecha);
    const int diario = conta.ParametroEntero(QStringLiteral("NumeroDiarioGeneral"));
    if (ejercicio == 0)
        return t.Fallar();
    const int asiento = conta.AgregarAsiento(ejercicio, conta.SiguienteAsientoDisponible(ejercicio, diario), Fecha,
                                             diario, QStringLiteral("Normal"));
    if (asiento == 0)
        return t.Fallar();
    TMDContabilidad::TApunte a;
    a.Ejercicio = ejercicio;
    a.NumeroAsiento = asiento;
    a.NumeroApunte = 1;
    a.Fecha = Fecha;
    a.NumeroDiario = diario;
    a.CodigoCuenta = e.Cuenta;
    const int cobro = conta.ParametroEntero(QStringLiteral("CodigoConceptoCobro"));
    const int metalico = conta.ParametroEntero(QStringLiteral("CodigoConceptoMetalico"));
    a.CodigoConcepto = !e.Haber ? conta.ParametroEntero(QStringLiteral("CodigoConceptoPago"))
                       : e.Metalico && metalico != 0 ? metalico
                                                     : cobro;
    const TImporte importe =
        TImporte::DeDouble(ModuloDatos ? ModuloDatos->ValorAlCambio(e.Importe, e.Cambio) : e.Importe);
    (e.Haber ? a.ImporteHaber : a.ImporteDebe) = importe;
    a.Descripcion =
        conta.Conexion().CutToColumnWidth(conta.Tabla(QStringLiteral("APUNTE")), QStringLiteral("Descripcion"), Descripcion);
    a.NumeroDocumento = NumeroDocumento;
    a.CodigoContrapartida = CodigoCuentaCaja;
    if (conta.AgregarApunte(a) < 0)
        return t.Fallar();
    // The cash line: the same with the accounts swapped and the amount on the other side.
    a.NumeroApunte = 2;
    std::swap(a.CodigoCuenta, a.CodigoContrapartida);
    std::swap(a.ImporteDebe, a.ImporteHaber);
    if (conta.AgregarApunte(a) < 0 || m_db->TransaccionFallida())
        return t.Fallar();
    return t.Confirmar();
}

void TMDPuntoVenta::ContabilizarEfecto(const QString& Origen, const QString& NumeroDocumento, const QDateTime& Fecha,
                                       const QString& CodigoCuentaCaja, const QString& Descripcion)
{
    if (m_db->InTransaction() || m_db->TransaccionFallida()) {
        MensajeAviso(QStringLiteral("¡Hay otra transacción activa en curso!. Debe finalizarla previamente."));
        return;
    }
    bool bien = false;
    try {
        bien = ContabilizarEfectoEnTransaccion(Origen, NumeroDocumento, Fecha, CodigoCuentaCaja, Descripcion);
    } catch (const std::exception&) {
        bien = false;
    }
    if (!bien)
        MensajeAviso(QStringLiteral("¡ La transacción no ha sido completada !. Inténtelo de nuevo."));
}
