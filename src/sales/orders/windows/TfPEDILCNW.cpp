#include "sales/orders/windows/TfPEDILCNW.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/ImpresionListado.h"
#include "sales/orders/ConfirmacionPedidosWeb.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"
#include "stock/TablasListado.h"

#include <QApplication>

namespace
{
const QString kFechaConfirmacionWeb = QStringLiteral("dd/MM/yyyy");
} // namespace

TfPEDILCNW::TfPEDILCNW(QWidget* parent, const TOpcionesConfirmacionPedidosWeb& Opciones, TMDAlmacen* Almacen)
    : TfListadoSeleccion(parent, QStringLiteral("fPEDILCNW"), Titulo()), m_almacen(ModuloAlmacenVentana(Almacen, this))
{
    CrearFormatoImpreso();
    // The default years are written with the digits of the year in the century ("5" in 2005),
    // which the date check reads as this century's.
    const QString anio = QString::number(QDate::currentDate().year() % 100);
    const TCamposRango rango = Rango();
    rango(DesdeRegistro, "DesdeRegistro", QStringLiteral("Desde Registro"), QStringLiteral("0"), 9);
    rango(HastaRegistro, "HastaRegistro", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    rango(HastaCliente, "HastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeFecha, "DesdeFecha", QStringLiteral("Desde Fecha"), QStringLiteral("01/01/") + anio, 10);
    rango(HastaFecha, "HastaFecha", QStringLiteral("Hasta"), QStringLiteral("31/12/") + anio, 10);
    Opcion(ListarConfirmacionesValoradas, "ListarConfirmacionesValoradas",
           QStringLiteral("Listar Confirmaciones Valoradas"), true);
    if (m_almacen)
        CargarFormatos(&m_almacen->Conexion(), QStringLiteral("Cesta"));
    if (Opciones.DesdeRegistro != 0 || Opciones.HastaRegistro != 0) {
        DesdeRegistro->SetText(QString::number(Opciones.DesdeRegistro));
        HastaRegistro->SetText(QString::number(Opciones.HastaRegistro));
        DesdeCliente->SetText(QString::number(Opciones.DesdeCliente));
        HastaCliente->SetText(QString::number(Opciones.HastaCliente));
        DesdeFecha->SetText(Opciones.DesdeFecha.toString(kFechaConfirmacionWeb));
        HastaFecha->SetText(Opciones.HastaFecha.toString(kFechaConfirmacionWeb));
    }
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
    m_directa = Opciones.ImpresionDirecta;
    if (m_directa)
        ListarAlAbrir();
}

TfPEDILCNW::~TfPEDILCNW() = default;

bool TfPEDILCNW::DatosCorrectos()
{
    // A missing format is told, and the ranges are still checked.
    const bool formato = TfListadoSeleccion::DatosCorrectos();
    const std::pair<TEdit*, const char*> numeros[] = {{DesdeRegistro, "Desde Pedido"},
                                                      {HastaRegistro, "Hasta Pedido"},
                                                      {DesdeCliente, "Desde Cliente"},
                                                      {HastaCliente, "Hasta Cliente"}};
    for (const auto& [edit, titulo] : numeros)
        if (!EsEnteroValido(edit->Text(), QLatin1String(titulo)))
            return false;
    return EsFechaValida(DesdeFecha->Text(), QStringLiteral("Desde Fecha")) &&
           EsFechaValida(HastaFecha->Text(), QStringLiteral("Hasta Fecha")) && formato;
}

void TfPEDILCNW::Listar()
{
    m_listados.clear();
    ResultadoImpresion = -1;
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral || !m_almacen)
        return;
    TSeleccionConfirmacionWeb s;
    int numero = 0;
    rutinas::LeerEntero(DesdeRegistro->Text(), numero);
    s.DesdeRegistro = numero;
    rutinas::LeerEntero(HastaRegistro->Text(), numero);
    s.HastaRegistro = numero;
    rutinas::LeerEntero(DesdeCliente->Text(), numero);
    s.DesdeCliente = numero;
    rutinas::LeerEntero(HastaCliente->Text(), numero);
    s.HastaCliente = numero;
    rutinas::LeerFecha(DesdeFecha->Text(), s.DesdeFecha);
    rutinas::LeerFecha(HastaFecha->Text(), s.HastaFecha);
    s.Valorada = ListarConfirmacionesValoradas->Checked();

    ElegirImpresion(VisualizacionPrevia->Checked(), FormatoElegido(), m_directa);
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    TTablasListado tablas(ConservarTemporales);
    m_cabecera = tablas.Crear(general, Name(), QStringLiteral("Temporal"), TConfirmacionPedidosWeb::DeclaracionCabecera());
    m_lineas = tablas.Crear(general, Name(), QStringLiteral("LTemporal"), TConfirmacionPedidosWeb::DeclaracionLineas());
    if (m_cabecera.isEmpty() || m_lineas.isEmpty())
        return;
    TConfirmacionPedidosWeb confirmacion(m_almacen->Conexion(), *m_almacen);
    TFilasConfirmacionWeb filas;
    QString error;
    EscapePulsado = false;
    // Escape between two baskets stops the run before anything is printed.
    const auto cancelado = [] {
        QApplication::processEvents(QEventLoop::AllEvents);
        return EscapePulsado;
    };
    if (!confirmacion.Leer(s, filas, error, cancelado) ||
        !TConfirmacionPedidosWeb::Grabar(general, m_cabecera, m_lineas, filas, error)) {
        if (!error.isEmpty())
            MensajeAviso(error);
        return;
    }
    for (const QVariantMap& c : filas.Cabeceras)
        m_listados << c.value(QStringLiteral("NumeroRegistro")).toInt();
    ResultadoImpresion = static_cast<int>(
        ImprimirListado(ImpresoraIncondicional, {m_cabecera, m_lineas, QStringLiteral("NumeroRegistro;Linea;LineaMemo"),
                                                 QStringLiteral("NumeroRegistro")}));
}
