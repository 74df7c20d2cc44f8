#include "sales/orders/windows/TfPEDILPEE.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "sales/orders/EnvioPedidosEMail.h"
#include "sales/orders/TMDPedidos.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"

#include <QApplication>

std::function<TMDFacturacion::TResultadoEMail(qint64, const QString&)> TfPEDILPEE::EnviarPedido;

TfPEDILPEE::TfPEDILPEE(QWidget* parent, bool ImpresionDirecta, TMDAlmacen* Almacen)
    : TfListadoSeleccion(parent, QStringLiteral("fPEDILPEE"), Titulo()), m_almacen(ModuloAlmacenVentana(Almacen, this))
{
    CrearFormatoImpreso();
    const int anio = QDate::currentDate().year();
    const TCamposRango rango = Rango();
    rango(DesdePedido, "DesdePedido", QStringLiteral("Desde Pedido"), QStringLiteral("0"), 9);
    rango(HastaPedido, "HastaPedido", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    rango(HastaCliente, "HastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeAgente, "DesdeAgente", QStringLiteral("Desde Agente"), QStringLiteral("0"), 9);
    rango(HastaAgente, "HastaAgente", QStringLiteral("Hasta"), QStringLiteral("9999"), 9);
    rango(DesdeResponsableCuenta, "DesdeResponsableCuenta", QStringLiteral("Desde Responsable"), QStringLiteral("0"), 9);
    rango(HastaResponsableCuenta, "HastaResponsableCuenta", QStringLiteral("Hasta"), QStringLiteral("9999"), 9);
    rango(DesdeFecha, "DesdeFecha", QStringLiteral("Desde Fecha"), QDate(anio, 1, 1).toString("dd/MM/yyyy"), 10);
    rango(HastaFecha, "HastaFecha", QStringLiteral("Hasta"), QDate(anio, 12, 31).toString("dd/MM/yyyy"), 10);
    Opcion(EmisionNormal, "EmisionNormal", QStringLiteral("Emitir pedidos de clientes de Papel o Normal"), false);
    Opcion(EmisionEMail, "EmisionEMail", QStringLiteral("Emitir pedidos de clientes de E-Mail"), true);
    // The e-mail format, else the printed order's.
    if (m_almacen) {
        CargarFormatos(&m_almacen->Conexion(), QStringLiteral("Pedido E-Mail"));
        if (CodigosFormato().isEmpty())
            CargarFormatos(&m_almacen->Conexion(), QStringLiteral("Pedido Cliente"));
    }
    Completar(true);
    VisualizacionPrevia->hide();
    pbListar->setText(QStringLiteral("&Enviar"));
    if (ImpresionDirecta)
        ListarAlAbrir();
}

TfPEDILPEE::~TfPEDILPEE() = default;

bool TfPEDILPEE::DatosCorrectos()
{
    const std::pair<TEdit*, const char*> numeros[] = {
        {DesdePedido, "Desde Pedido"},   {HastaPedido, "Hasta Pedido"},
        {DesdeCliente, "Desde Cliente"}, {HastaCliente, "Hasta Cliente"},
        {DesdeAgente, "Desde Agente"},   {HastaAgente, "Hasta Agente"},
        {DesdeResponsableCuenta, "Desde Responsable de Cuenta"},
        {HastaResponsableCuenta, "Hasta Responsable de Cuenta"}};
    bool rangos = true;
    for (const auto& [edit, titulo] : numeros)
        if (!EsEnteroValido(edit->Text(), QLatin1String(titulo))) {
            rangos = false;
            break;
        }
    rangos = rangos && EsFechaValida(DesdeFecha->Text(), QStringLiteral("Desde Fecha")) &&
             EsFechaValida(HastaFecha->Text(), QStringLiteral("Hasta Fecha"));
    bool emision = true;
    if (!EmisionNormal->Checked() && !EmisionEMail->Checked()) {
        MensajeAviso(QStringLiteral("¡Debe especificar algún Tipo de Emisión!"));
        emision = false;
    }
    return rangos && emision && TfListadoSeleccion::DatosCorrectos();
}

void TfPEDILPEE::Listar()
{
    if (!m_almacen)
        return;
    TSeleccionEnvioPedidos s;
    const auto entero = [](TEdit* e) {
        int n = 0;
        rutinas::LeerEntero(e->Text(), n);
        return qint64(n);
    };
    s.DesdePedido = entero(DesdePedido);
    s.HastaPedido = entero(HastaPedido);
    s.DesdeCliente = entero(DesdeCliente);
    s.HastaCliente = entero(HastaCliente);
    s.DesdeAgente = entero(DesdeAgente);
    s.HastaAgente = entero(HastaAgente);
    s.DesdeResponsable = entero(DesdeResponsableCuenta);
    s.HastaResponsable = entero(HastaResponsableCuenta);
    rutinas::LeerFecha(DesdeFecha->Text(), s.DesdeFecha);
    rutinas::LeerFecha(HastaFecha->Text(), s.HastaFecha);
    s.Normal = EmisionNormal->Checked();
    s.EMail = EmisionEMail->Checked();
    QList<qint64> pedidos;
    QString error;
    if (!PedidosAEnviar(m_almacen->Conexion(), s, pedidos, error)) {
        MensajeAviso(QStringLiteral("¡Imposible ejecutar la sentencia SQL!. Motivo: ") + error);
        return;
    }
    const QString opciones = QStringLiteral("CodigoImpreso=") + FormatoElegido() +
                             QStringLiteral(",TipoDocumento=Pedido E-Mail,SinDialogo,Masivo");
    const auto enviar = [&opciones](qint64 Pedido) {
        if (EnviarPedido)
            return EnviarPedido(Pedido, opciones);
        TMDPedidos* md = MDPedidos();
        TMDFacturacion::TResultadoEMail r;
        if (md)
            r = md->EnviarPedidoPorEMail(int(Pedido), opciones);
        return r;
    };
    const TResultadoEnvioPedidos r = EnviarPedidos(pedidos, enviar, [this](qint64 Pedido) {
        if (StatusBar1)
            StatusBar1->SetSimpleText(QStringLiteral("Enviando Pedido N.") + QString::number(Pedido));
        QApplication::processEvents();
    });
    QString resumen = QStringLiteral("Pedidos enviados: %1").arg(r.Enviados);
    for (const auto& [pedido, motivo] : r.Fallidos)
        resumen += QStringLiteral("\r\n¡Se ha producido un error al intentar enviar el pedido %1! %2").arg(pedido).arg(motivo);
    if (r.Fallidos.isEmpty())
        MensajeInformacion(resumen);
    else
        MensajeAviso(resumen);
}
