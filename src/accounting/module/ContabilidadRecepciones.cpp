/*
 * Carries the accounting calls of a goods receipt over to a TMDContabilidad bound to the receipts'
 * accounting company. The methods go through Modulo(), which asks for the company at each call and
 * replaces the cached module when it has changed; EsEfectoAgrupacion alone works on a TMDEfectos
 * made for the company it is given. Many calls are passed on almost as they come, while Parametro
 * refreshes the module first and EliminarAsiento looks for the entry before deleting it.
 */
#include "accounting/module/ContabilidadRecepciones.h"

#include "accounting/module/TMDContabilidad.h"
#include "accounting/module/TMDEfectos.h"
#include "platform/db/SqlConnection.h"

TContabilidadRecepcionesModulo::TContabilidadRecepcionesModulo(TXOQDatabase* Database,
                                                               std::function<int()> EmpresaContable)
    : m_db(Database)
    , m_empresaContable(std::move(EmpresaContable))
{
}

// Defined here, where TMDContabilidad is a complete type: the header only declares that class, and
// unique_ptr needs its full definition to delete the module.
TContabilidadRecepcionesModulo::~TContabilidadRecepcionesModulo() = default;

TMDContabilidad& TContabilidadRecepcionesModulo::Modulo()
{
    // A module stays bound to its company: another company gets a module of its own.
    const int empresa = m_empresaContable ? m_empresaContable() : 0;
    // m_modulo starts empty, so the first call makes a module. If the company goes from 0 to 3,
    // the module of 0 is destroyed here, so a reference returned earlier must not be kept across a
    // change of company.
    if (!m_modulo || empresa != m_empresa) {
        m_modulo = std::make_unique<TMDContabilidad>(m_db, empresa);
        m_empresa = empresa;
    }
    return *m_modulo;
}

QVariant TContabilidadRecepcionesModulo::Parametro(const QString& Campo)
{
    Modulo().ModuloDatosCreate(); // the parameters as they stand for this receipt
    return Modulo().Parametro(Campo);
}

bool TContabilidadRecepcionesModulo::EliminarAsiento(int Ejercicio, int NumeroAsiento)
{
    TMDContabilidad& conta = Modulo();
    // Header and lines are counted together: an entry with no header but 3 remaining lines counts
    // 3 and is still handed to the module for deletion. Only a total of 0 means that nothing is
    // left, while a query that fails returns false and deletes nothing.
    const TSqlResult r = conta.Conexion().Execute(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM ") + conta.Tabla(QStringLiteral("ASIENTO")) +
            QStringLiteral(" WHERE Ejercicio = ? AND Numero = ?) + (SELECT COUNT(*) FROM ") +
            conta.Tabla(QStringLiteral("APUNTE")) + QStringLiteral(" WHERE Ejercicio = ? AND NumeroAsiento = ?)"),
        {Ejercicio, NumeroAsiento, Ejercicio, NumeroAsiento});
    if (!r.ok)
        return false;
    if (!r.rows.isEmpty() && r.rows[0][0].toInt() == 0)
        return true;
    return conta.EliminarAsiento(Ejercicio, NumeroAsiento);
}

int TContabilidadRecepcionesModulo::GetEjercicio(const QDateTime& Fecha)
{
    return Modulo().GetEjercicio(Fecha);
}

int TContabilidadRecepcionesModulo::SiguienteAsientoDisponible(int Ejercicio, int NumeroDiario)
{
    return Modulo().SiguienteAsientoDisponible(Ejercicio, NumeroDiario);
}

int TContabilidadRecepcionesModulo::AgregarAsiento(int Ejercicio, int NumeroAsiento, const QDateTime& Fecha,
                                                   int NumeroDiario, const QString& Tipo)
{
    return Modulo().AgregarAsiento(Ejercicio, NumeroAsiento, Fecha, NumeroDiario, Tipo);
}

int TContabilidadRecepcionesModulo::AgregarApunte(const TApunte& a)
{
    // The two TApunte types are separate structs, so the fields are copied by name; a field added
    // to both has to be added here too, or it would reach the module with its default value.
    TMDContabilidad::TApunte l;
    l.Ejercicio = a.Ejercicio;
    l.NumeroAsiento = a.NumeroAsiento;
    l.NumeroApunte = a.NumeroApunte;
    l.Fecha = a.Fecha;
    l.NumeroDiario = a.NumeroDiario;
    l.Tipo = a.Tipo;
    l.CodigoCuenta = a.CodigoCuenta;
    l.CodigoConcepto = a.CodigoConcepto;
    l.Descripcion = a.Descripcion;
    l.NumeroDocumento = a.NumeroDocumento;
    l.CodigoContrapartida = a.CodigoContrapartida;
    l.ImporteDebe = a.ImporteDebe;
    l.ImporteHaber = a.ImporteHaber;
    l.Destino = a.Destino;
    l.Observaciones = a.Observaciones;
    l.ImporteOrigen = a.ImporteOrigen;
    return Modulo().AgregarApunte(l);
}

bool TContabilidadRecepcionesModulo::CuadreAsientoOK(int Ejercicio, int NumeroAsiento, TImporte& DescuadreDebe,
                                                     bool& Ok)
{
    return Modulo().CuadreAsientoOK(Ejercicio, NumeroAsiento, DescuadreDebe, &Ok);
}

int TContabilidadRecepcionesModulo::SiguienteDocumentoCompras(int Ejercicio, int EmpresaContable)
{
    return Modulo().SiguienteDocumentoCompras(Ejercicio, EmpresaContable, {});
}

bool TContabilidadRecepcionesModulo::ValidarNumeroFacturaRectificada(const QString& Valor, const QString& Origen,
                                                                     double Total, const QString& CodigoProveedor)
{
    return Modulo().ValidarNumeroFacturaRectificada(QStringLiteral("FACTURAC"), Valor, Origen, Total, 0,
                                                    CodigoProveedor);
}

// The search is restricted to the supplier's invoices; its code is a number, written as one.
QString TContabilidadRecepcionesModulo::SeleccionarNumeroFacturaRectificada(int CodigoProveedor,
                                                                            const QString& ValorActual,
                                                                            const QString& Origen)
{
    return Modulo().SeleccionarNumeroFacturaRectificada(
        QStringLiteral("FACTURAC"), QStringLiteral("(CodigoProveedor = ") + QString::number(CodigoProveedor) +
                                        QLatin1Char(')'),
        ValorActual, Origen);
}

bool TContabilidadRecepcionesModulo::EsEfectoAgrupacion(const QString& Tipo, const QString& Referencia,
                                                        int EmpresaContable)
{
    // Made for this one call, since the company comes as an argument and may differ from the one
    // the cached module is bound to.
    return TMDEfectos(m_db, EmpresaContable).EsEfectoAgrupacion(Tipo, Referencia);
}
