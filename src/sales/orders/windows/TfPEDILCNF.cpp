#include "sales/orders/windows/TfPEDILCNF.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/ImpresionListado.h"
#include "sales/orders/ConfirmacionPedidos.h"
#include "sales/orders/TMDPedidos.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"
#include "stock/TablasListado.h"

#include <QApplication>

namespace
{
const QString kFechaConfirmacion = QStringLiteral("dd/MM/yyyy");
} // namespace

QString TfPEDILCNF::Titulo() { return TMDPedidos::TituloConfirmacion(); }

TfPEDILCNF::TfPEDILCNF(QWidget* parent, const TOpcionesConfirmacionPedidos& Opciones, TMDAlmacen* Almacen)
    : TfListadoSeleccion(parent, QStringLiteral("fPEDILCNF"), Titulo()), m_almacen(ModuloAlmacenVentana(Almacen, this))
{
    CrearFormatoImpreso();
    const int anio = QDate::currentDate().year();
    const TCamposRango rango = Rango();
    rango(DesdeRegistro, "DesdeRegistro", QStringLiteral("Desde Pedido"), QStringLiteral("0"), 9);
    rango(HastaRegistro, "HastaRegistro", QStringLiteral("Hasta Pedido"), QStringLiteral("999999999"), 9);
    rango(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    rango(HastaCliente, "HastaCliente", QStringLiteral("Hasta Cliente"), QStringLiteral("999999999"), 9);
    rango(DesdeFecha, "DesdeFecha", QStringLiteral("Desde Fecha"), QDate(anio, 1, 1).toString(kFechaConfirmacion), 10);
    rango(HastaFecha, "HastaFecha", QStringLiteral("Hasta Fecha"), QDate(anio, 12, 31).toString(kFechaConfirmacion),
          10);
    Opcion(ExcluirLineasAnuladas, "ExcluirLineasAnuladas", QStringLiteral("Excluir Líneas Anuladas"), true);
    Opcion(ListarConfirmacionesValoradas, "ListarConfirmacionesValoradas",
           QStringLiteral("Listar Confirmaciones Valoradas"), true);
    Opcion(ListarSoloArticulosPdtes, "ListarSoloArticulosPdtes",
           QStringLiteral("Listar Sólo Artículos Pendientes de Enviar"), false);
    if (m_almacen)
        CargarFormatosPedidos(m_almacen->Conexion(), Opciones.TipoDocumento, QStringLiteral("Pedido Cliente"),
                              QStringLiteral("Pedido E-Mail"), Opciones.CodigoImpreso);
    Preseleccionar(Opciones);
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
    ImpresoraIncondicional = Opciones.ImpresoraIncondicional;
    m_directa = Opciones.ImpresionDirecta;
    if (m_directa)
        ListarAlAbrir();
}

TfPEDILCNF::~TfPEDILCNF() = default;

void TfPEDILCNF::Preseleccionar(const TOpcionesConfirmacionPedidos& o)
{
    if (o.DesdeRegistro == 0 && o.HastaRegistro == 0)
        return;
    DesdeRegistro->SetText(QString::number(o.DesdeRegistro));
    HastaRegistro->SetText(QString::number(o.HastaRegistro));
    DesdeCliente->SetText(QString::number(o.DesdeCliente));
    HastaCliente->SetText(QString::number(o.HastaCliente));
    DesdeFecha->SetText(o.DesdeFecha.toString(kFechaConfirmacion));
    HastaFecha->SetText(o.HastaFecha.toString(kFechaConfirmacion));
}

bool TfPEDILCNF::ImprimirPedidoPDF(qint32 Pedido, qint32 Cliente, const QString& CodigoImpreso,
                                   const QString& TipoDocumento, const QString&, const QString& RutaPDF, QString& Error)
{
    TOpcionesConfirmacionPedidos o;
    o.DesdeRegistro = o.HastaRegistro = Pedido;
    o.DesdeCliente = o.HastaCliente = Cliente;
    o.DesdeFecha = QDate(1980, 1, 1);
    o.HastaFecha = QDate(3000, 1, 1);
    o.CodigoImpreso = CodigoImpreso;
    o.TipoDocumento = TipoDocumento;
    o.ImpresoraIncondicional = QStringLiteral("PDF:") + RutaPDF;
    TfPEDILCNF w(nullptr, o);
    w.VisualizacionPrevia->SetChecked(false);
    w.pbListarClick();
    // The engine has written the whole file when it answers.
    const bool impreso = w.PedidosListados().contains(Pedido) &&
                         w.ResultadoImpresion == static_cast<int>(TResultadoImpresion::Impreso);
    if (!impreso)
        Error = QStringLiteral("El pedido no se ha podido listar");
    return impreso;
}

bool TfPEDILCNF::DatosCorrectos()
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

void TfPEDILCNF::Listar()
{
    m_listados.clear();
    ResultadoImpresion = -1;
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral || !m_almacen)
        return;
    TSeleccionConfirmacion s;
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
    s.ExcluirLineasAnuladas = ExcluirLineasAnuladas->Checked();
    s.Valorada = ListarConfirmacionesValoradas->Checked();
    s.SoloPendientes = ListarSoloArticulosPdtes->Checked();
    s.SalidaPDF = ImpresoraIncondicional.startsWith(QLatin1String("PDF"));

    ElegirImpresion(VisualizacionPrevia->Checked(), FormatoElegido(), m_directa);
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    TTablasListado tablas(ConservarTemporales);
    m_cabecera = tablas.Crear(general, Name(), QStringLiteral("Temporal"), TConfirmacionPedidos::DeclaracionCabecera());
    m_lineas = tablas.Crear(general, Name(), QStringLiteral("LTemporal"), TConfirmacionPedidos::DeclaracionLineas());
    if (m_cabecera.isEmpty() || m_lineas.isEmpty())
        return;
    TConfirmacionPedidos confirmacion(m_almacen->Conexion(), *m_almacen);
    TFilasConfirmacion filas;
    QString error;
    EscapePulsado = false;
    // Escape between two orders stops the run before anything is printed.
    const auto cancelado = [] {
        QApplication::processEvents(QEventLoop::AllEvents);
        return EscapePulsado;
    };
    if (!confirmacion.Leer(s, filas, error, cancelado) ||
        !TConfirmacionPedidos::Grabar(general, m_cabecera, m_lineas, filas, error)) {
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
