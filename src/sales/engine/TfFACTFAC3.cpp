#include "sales/engine/TfFACTFAC3.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "sales/engine/FacturacionComun.h"
#include "sales/engine/ServiciosTributariosVentas.h"
#include "sales/engine/TMDFacturacion.h"

#include <stdexcept>

namespace
{
// The holder is created on the first call, so installing services does not depend on the
// initialisation order of other globals.
std::shared_ptr<TServiciosTributariosVentas>& ServiciosPrograma()
{
    static std::shared_ptr<TServiciosTributariosVentas> servicios;
    return servicios;
}
} // namespace

// The services are fixed at this moment: a later EstablecerServiciosTributariosPrograma reaches
// engines built afterwards, not this one.
TfFACTFAC3::TfFACTFAC3(QObject* Owner, TXOQDatabase* Database, TMDFacturacion* Facturacion)
    : QObject(Owner)
    , m_db(Database ? Database : SesionDatos()->Database)
    , m_facturacion(Facturacion ? Facturacion : MDFacturacion())
    , m_tributarios(ServiciosTributariosVentasPrograma())
{
    setObjectName(QStringLiteral("fFACTFAC3"));
    TomarBloqueo = TomarBloqueoPrograma;
    LiberarBloqueo = LiberarBloqueoPrograma;
    ActualizaDatosIntrastat = [this](int NumeroFactura) { return m_facturacion->ActualizaDatosIntrastat(NumeroFactura); };
    // Turns the module's yes or no into the text callers expect: empty means the bills were made,
    // while a failure for invoice 120 gives a message ending in "120.".
    CalcularVencimientosFactura = [this](int NumeroFactura, const TCamposFactura& Cabecera) {
        const bool hechos = Cabecera.isEmpty() ? m_facturacion->CalcularVencimientosFactura(NumeroFactura)
                                               : m_facturacion->CalcularVencimientosFactura(NumeroFactura, Cabecera);
        return hechos
                   ? QString()
                   : QStringLiteral("No se han podido calcular los vencimientos de la factura %1.").arg(NumeroFactura);
    };
}

TfFACTFAC3::~TfFACTFAC3() = default;

// Clears the series presets alone; the company, dates and period keep their values.
void TfFACTFAC3::InicializarParametrosFacturacion()
{
    CodigoSerieFacturacion = -1;
    FuncionSerieFacturacion.clear();
    ModalidadIVAFacturacion.clear();
    FacturaAnticipo = 0;
}

void TfFACTFAC3::EstablecerServiciosTributarios(std::shared_ptr<TServiciosTributariosVentas> Servicios)
{
    m_tributarios = Servicios ? std::move(Servicios) : std::make_shared<TServiciosTributariosAusentes>();
}

void TfFACTFAC3::EstablecerServiciosTributariosPrograma(std::shared_ptr<TServiciosTributariosVentas> Servicios)
{
    ServiciosPrograma() = std::move(Servicios);
}

std::shared_ptr<TServiciosTributariosVentas> ServiciosTributariosVentasPrograma()
{
    if (!ServiciosPrograma())
        return std::make_shared<TServiciosTributariosAusentes>();
    return ServiciosPrograma();
}

bool TServiciosTributariosAusentes::EsSerieFacturaEncadenada(const QString& FuncionSerie)
{
    return SerieFacturaEncadenada(FuncionSerie);
}

QString TServiciosTributariosVentas::EnviarDuZU(int, const QString&, const QString&)
{
    return TServiciosTributariosAusentes::FaltaSDH();
}

void TServiciosTributariosVentas::MostrarMsgEnviarDuZU(const QString&) {}

QString TServiciosTributariosVentas::FirmarTicketBAIAnulada(int)
{
    return TServiciosTributariosAusentes::Falta();
}

QString TServiciosTributariosVentas::EnviarZUZENDU(int, const QString&, const QString&)
{
    return TServiciosTributariosAusentes::Falta();
}

QList<TServiciosTributariosVentas::TRegistroKontsulta>
TServiciosTributariosVentas::ConsultarTicketBAI(int, int, const QString&, const QString&, QString& MsgError)
{
    // The empty list alone does not tell a failure from a query with no records; MsgError does.
    MsgError = TServiciosTributariosAusentes::Falta();
    return {};
}

TSqlConnection& TfFACTFAC3::Conexion() const { return m_db->Conexion(); }

void TfFACTFAC3::Paso(const char* Paso) const
{
    if (PuntoControl)
        PuntoControl(Paso);
}

QString TfFACTFAC3::ParametroGeneral(const QString& Nombre) const
{
    if (ParametroGeneralTexto)
        return ParametroGeneralTexto(Nombre);
    return ModuloDatos ? ModuloDatos->ParamGeneralTexto(Nombre) : QString();
}

// The comparison is exact, including case. A parameter that has no source reads as empty, so it
// matches an empty Valor.
bool TfFACTFAC3::Parametro(const QString& Nombre, const QString& Valor) const
{
    return ParametroGeneral(Nombre) == Valor;
}

int TfFACTFAC3::SerieDeNumero(int NumeroFactura) const
{
    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT dbo.fnTelvan_GetSerie(?, 'Facturas')"),
                                            {NumeroFactura});
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toInt() : -1;
}

QString TfFACTFAC3::FuncionDeSerie(int Serie) const
{
    // The preset answers without a query only when both its code and its function are set;
    // otherwise SERIE is read, and a failed read looks the same as an unknown series: empty.
    if (Serie == CodigoSerieFacturacion && !FuncionSerieFacturacion.isEmpty())
        return FuncionSerieFacturacion;
    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT Funcion FROM SERIE WHERE Codigo = ?"), {Serie});
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toString() : QString();
}

QStringList TfFACTFAC3::ColumnasTabla(const QString& Tabla)
{
    auto it = m_columnas.find(Tabla);
    if (it != m_columnas.end())
        return it->second;
    // By upper-case name, as a prepared header holds its values (SQL reads names whatever their
    // case): each row's values are then found without converting every name again.
    QStringList columnas = ColumnasDeTabla(Conexion(), Tabla);
    for (QString& c : columnas)
        c = c.toUpper();
    // Whatever was read is kept, even an empty list, so a column added to the table later is not
    // seen by this engine.
    m_columnas[Tabla] = columnas;
    return columnas;
}

QList<TColumnaLista> TfFACTFAC3::ColumnasListaTabla(const QString& Tabla)
{
    const auto it = m_columnasLista.find(Tabla);
    if (it != m_columnasLista.end())
        return it->second;
    // Built from ColumnasTabla, so both caches name the columns alike.
    return m_columnasLista[Tabla] = ColumnasListaDeTabla(Conexion(), Tabla, ColumnasTabla(Tabla));
}
