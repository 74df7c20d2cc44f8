#include "sales/quotes/windows/TfOCLILDOF.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/ImpresionListado.h"
#include "sales/quotes/ImpresionOferta.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"
#include "stock/TablasListado.h"

#include <QApplication>

namespace
{
const QString kFechaListadoOferta = QStringLiteral("dd/MM/yyyy");
} // namespace

QString TfOCLILDOF::Titulo() { return QStringLiteral("Listado de Documento de Oferta"); }

TfOCLILDOF::TfOCLILDOF(QWidget* parent, const TOpcionesListadoOferta& Opciones, TMDAlmacen* Almacen)
    : TfListadoSeleccion(parent, QStringLiteral("fOCLILDOF"), Titulo()), m_almacen(ModuloAlmacenVentana(Almacen, this))
{
    CrearFormatoImpreso();
    const int anio = QDate::currentDate().year();
    const TCamposRango rango = Rango();
    rango(DesdeOferta, "DesdeOferta", QStringLiteral("Desde Oferta"), QStringLiteral("0"), 9);
    rango(HastaOferta, "HastaOferta", QStringLiteral("Hasta Oferta"), QStringLiteral("999999999"), 9);
    rango(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    rango(HastaCliente, "HastaCliente", QStringLiteral("Hasta Cliente"), QStringLiteral("999999999"), 9);
    rango(DesdeFecha, "DesdeFecha", QStringLiteral("Desde Fecha"), QDate(anio, 1, 1).toString(kFechaListadoOferta), 10);
    rango(HastaFecha, "HastaFecha", QStringLiteral("Hasta Fecha"), QDate(anio, 12, 31).toString(kFechaListadoOferta),
          10);
    rango(DesdeAgente, "DesdeAgente", QStringLiteral("Desde Agente"), QStringLiteral("0"), 4);
    rango(HastaAgente, "HastaAgente", QStringLiteral("Hasta Agente"), QStringLiteral("9999"), 4);
    rango(DesdeResponsable, "DesdeResponsable", QStringLiteral("Desde Responsable"), QStringLiteral("0"), 4);
    rango(HastaResponsable, "HastaResponsable", QStringLiteral("Hasta Responsable"), QStringLiteral("9999"), 4);
    Opcion(ListarOfertasValoradas, "ListarOfertasValoradas", QStringLiteral("Listar Ofertas Valoradas"), true);
    Opcion(ListarOfertasValoradasCliente, "ListarOfertasValoradasCliente",
           QStringLiteral("Listar Ofertas Valoradas dependiendo del Cliente"), true);
    Opcion(DetallarComponentesEnOferta, "DetallarComponentesEnOferta", QStringLiteral("Detallar Componentes En Oferta"),
           false);
    Opcion(DetallarOperacionesEnOferta, "DetallarOperacionesEnOferta", QStringLiteral("Detallar Operaciones En Oferta"),
           false);
    if (m_almacen)
        CargarFormatosPedidos(m_almacen->Conexion(), Opciones.TipoDocumento, QStringLiteral("Oferta Cliente"),
                              QStringLiteral("Oferta E-Mail"), Opciones.CodigoImpreso);
    Preseleccionar(Opciones);
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
    ImpresoraIncondicional = Opciones.ImpresoraIncondicional;
    m_directa = Opciones.ImpresionDirecta;
    if (m_directa)
        ListarAlAbrir();
}

TfOCLILDOF::~TfOCLILDOF() = default;

void TfOCLILDOF::Preseleccionar(const TOpcionesListadoOferta& o)
{
    if (o.DesdeOferta == 0 && o.HastaOferta == 0)
        return;
    const std::pair<TEdit*, int> valores[] = {{DesdeOferta, o.DesdeOferta},
                                              {HastaOferta, o.HastaOferta},
                                              {DesdeCliente, o.DesdeCliente},
                                              {HastaCliente, o.HastaCliente},
                                              {DesdeAgente, o.DesdeAgente},
                                              {HastaAgente, o.HastaAgente},
                                              {DesdeResponsable, o.DesdeResponsableCuenta},
                                              {HastaResponsable, o.HastaResponsableCuenta}};
    for (const auto& [edit, valor] : valores)
        edit->SetText(QString::number(valor));
    DesdeFecha->SetText(o.DesdeFecha.toString(kFechaListadoOferta));
    HastaFecha->SetText(o.HastaFecha.toString(kFechaListadoOferta));
}

bool TfOCLILDOF::ImprimirOfertaPDF(qint32 Oferta, qint32 Cliente, qint32 Agente, qint32 ResponsableCuenta,
                                   const QString& CodigoImpreso, const QString& TipoDocumento, const QString& RutaPDF,
                                   QString& Error)
{
    TOpcionesListadoOferta o;
    o.DesdeOferta = o.HastaOferta = Oferta;
    o.DesdeCliente = o.HastaCliente = Cliente;
    o.DesdeAgente = o.HastaAgente = Agente;
    o.DesdeResponsableCuenta = o.HastaResponsableCuenta = ResponsableCuenta;
    o.DesdeFecha = QDate(1980, 1, 1);
    o.HastaFecha = QDate(3000, 1, 1);
    o.CodigoImpreso = CodigoImpreso;
    o.TipoDocumento = TipoDocumento;
    o.ImpresoraIncondicional = QStringLiteral("PDF:") + RutaPDF;
    TfOCLILDOF w(nullptr, o);
    w.VisualizacionPrevia->SetChecked(false);
    w.pbListarClick();
    // The engine has written the whole file when it answers.
    const bool impreso = w.OfertasListadas().contains(Oferta) &&
                         w.ResultadoImpresion == static_cast<int>(TResultadoImpresion::Impreso);
    if (!impreso)
        Error = QStringLiteral("La oferta no se ha podido listar");
    return impreso;
}

bool TfOCLILDOF::DatosCorrectos()
{
    // A missing format is told, and the ranges are still checked.
    const bool formato = TfListadoSeleccion::DatosCorrectos();
    const std::pair<TEdit*, const char*> numeros[] = {{DesdeOferta, "Desde Oferta"},
                                                      {HastaOferta, "Hasta Oferta"},
                                                      {DesdeCliente, "Desde Cliente"},
                                                      {HastaCliente, "Hasta Cliente"},
                                                      {DesdeAgente, "Desde Agente"},
                                                      {HastaAgente, "Hasta Agente"},
                                                      {DesdeResponsable, "Desde Responsable de Cuenta"},
                                                      {HastaResponsable, "Hasta Responsable de Cuenta"}};
    for (const auto& [edit, titulo] : numeros)
        if (!EsEnteroValido(edit->Text(), QLatin1String(titulo)))
            return false;
    return EsFechaValida(DesdeFecha->Text(), QStringLiteral("Desde Fecha Oferta")) &&
           EsFechaValida(HastaFecha->Text(), QStringLiteral("Hasta Fecha Oferta")) && formato;
}

void TfOCLILDOF::Listar()
{
    m_listadas.clear();
    ResultadoImpresion = -1;
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral || !m_almacen)
        return;
    TSeleccionListadoOferta s;
    const std::pair<TEdit*, qint64*> rangos[] = {{DesdeOferta, &s.DesdeOferta},
                                                 {HastaOferta, &s.HastaOferta},
                                                 {DesdeCliente, &s.DesdeCliente},
                                                 {HastaCliente, &s.HastaCliente},
                                                 {DesdeAgente, &s.DesdeAgente},
                                                 {HastaAgente, &s.HastaAgente},
                                                 {DesdeResponsable, &s.DesdeResponsableCuenta},
                                                 {HastaResponsable, &s.HastaResponsableCuenta}};
    for (const auto& [edit, destino] : rangos) {
        int numero = 0;
        rutinas::LeerEntero(edit->Text(), numero);
        *destino = numero;
    }
    rutinas::LeerFecha(DesdeFecha->Text(), s.DesdeFecha);
    rutinas::LeerFecha(HastaFecha->Text(), s.HastaFecha);
    s.Valoradas = ListarOfertasValoradas->Checked();
    s.ValoradasSegunCliente = ListarOfertasValoradasCliente->Checked();
    s.DetallarComponentes = DetallarComponentesEnOferta->Checked();
    s.DetallarOperaciones = DetallarOperacionesEnOferta->Checked();
    s.SalidaPDF = ImpresoraIncondicional.startsWith(QLatin1String("PDF"));
    s.Hoy = Hoy;

    ElegirImpresion(VisualizacionPrevia->Checked(), FormatoElegido(), m_directa);
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    TTablasListado tablas(ConservarTemporales);
    m_cabecera = tablas.Crear(general, Name(), QStringLiteral("Temporal"), TImpresionOferta::DeclaracionCabecera());
    m_lineas = tablas.Crear(general, Name(), QStringLiteral("LTemporal"), TImpresionOferta::DeclaracionLineas());
    if (m_cabecera.isEmpty() || m_lineas.isEmpty())
        return;
    TImpresionOferta impresion(m_almacen->Conexion(), *m_almacen);
    TFilasListadoOferta filas;
    QString error;
    EscapePulsado = false;
    // Escape between two quotes stops the run before anything is printed.
    const auto cancelado = [] {
        QApplication::processEvents(QEventLoop::AllEvents);
        return EscapePulsado;
    };
    if (!impresion.Leer(s, filas, error, cancelado) ||
        !TImpresionOferta::Grabar(general, m_cabecera, m_lineas, filas, error)) {
        if (!error.isEmpty())
            MensajeAviso(error);
        return;
    }
    for (const QVariantMap& c : filas.Cabeceras)
        m_listadas << c.value(QStringLiteral("NumeroOferta")).toInt();
    ResultadoImpresion = static_cast<int>(
        ImprimirListado(ImpresoraIncondicional, {m_cabecera, m_lineas, QStringLiteral("NumeroOferta;Linea;LineaMemo"),
                                                 QStringLiteral("NumeroOferta")}));
}
