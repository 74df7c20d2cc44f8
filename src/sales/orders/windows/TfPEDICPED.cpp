/*
 * Fills a grid with the customer orders that fall inside the window's date, customer, number and
 * state choices. Sentencia turns those choices into a condition with positional values and keeps
 * it in m_lineas; CompletarFilas hands the same condition to CompletarPedidos, so it must run
 * after Sentencia. The rows end up in the model, where FilaVisible, ColorFila and the totals read
 * them by field name. m_valoradas is fixed while the rows are completed, so the totals describe
 * the loaded rows even if the valuation box is clicked afterwards.
 */
#include "sales/orders/windows/TfPEDICPED.h"

#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "sales/orders/ConsultaPedidos.h"
#include "sales/orders/TMDPedidos.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace
{
// EstadoGlobal is read back by name for visibility and colour, and AbreviaturaMoneda for the
// totals. CodigoMoneda, BaseImponibleBase and TotalPedidoBase are also read by name, although they
// have no column here.
const QVector<TColumnaConsulta> kColumnasPedidos = {
    {"NumeroRegistro", "Nº Registro"},
    {"Fecha", {}},
    {"CodigoCliente", "Cliente"},
    {"Nombre", {}},
    {"AbreviaturaMoneda", "Mon"},
    {"BaseImponible", "B.Imponible", 0, true},
    {"TotalPedido", "Total Pedido", 0, true},
    {"SuPedido", "Su Pedido"},
    {"EstadoGlobal", "Estado Global"},
    {"TipoEmbalaje", "T.Embalaje"},
    {"PesoNeto", "P.Neto", 0, true},
    {"NumeroBultos", "N.Bultos", 0, true},
    {"PesoBruto", "P.Bruto", 0, true},
    {"Direccion", "Dirección"},
    {"CodigoPostal", "C.P."},
    {"Poblacion", "Población"},
    {"Provincia", {}},
    {"Pais", "País"},
};

// Text that is empty or not a number gives 0 with no error, so ValidacionDatosOK has to have
// accepted the text first.
qint64 EnteroPedido(const QLineEdit* e) { return e->text().trimmed().toLongLong(); }
} // namespace

TfPEDICPED::TfPEDICPED(QWidget* parent)
    : TVentanaConsultaVentas(parent, QStringLiteral("fPEDICPED"), Titulo(), kColumnasPedidos)
{
    SituacionEnSentencia = true;
    const QString anio = QString::number(Reloj::Hoy().year());
    EditDesdeFPedido = Edit("EditDesdeFPedido", QStringLiteral("Desde F.Pedido"), "01/01/" + anio, 0, 0);
    EditHastaFPedido = Edit("EditHastaFPedido", QStringLiteral("Hasta"), "31/12/" + anio, 0, 1);
    EditDesdeCliente = Edit("EditDesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 1, 0);
    EditHastaCliente = Edit("EditHastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 1, 1);
    EditDesdeRegistro = Edit("EditDesdeRegistro", QStringLiteral("Desde Nº Registro"), QStringLiteral("0"), 2, 0);
    EditHastaRegistro = Edit("EditHastaRegistro", QStringLiteral("Hasta"), QStringLiteral("999999999"), 2, 1);
    CopiarDesdeAHasta(EditDesdeCliente, EditHastaCliente);
    BuscarEnTabla(EditDesdeCliente, QStringLiteral("CLIENTE"));

    QWidget* opciones = Grupo(QStringLiteral("Opciones"));
    PorFechaPedido = Opcion("PorFechaPedido", QStringLiteral("Por Fecha Pedido"), opciones);
    PorCliente = Opcion("PorCliente", QStringLiteral("Por Cliente"), opciones);
    PorNumeroRegistro = Opcion("PorNumeroRegistro", QStringLiteral("Por Nº Registro"), opciones);
    PorCliente->setChecked(true);
    QWidget* situacion = Grupo(QStringLiteral("Situación"));
    Pendientes = Situacion("Pendientes", QStringLiteral("Pendientes"), situacion, true);
    Terminados = Situacion("Terminados", QStringLiteral("Terminados"), situacion, false);
    Previstos = Situacion("Previstos", QStringLiteral("Previstos"), situacion, false);
    Anulados = Situacion("Anulados", QStringLiteral("Anulados"), situacion, false);
    ValoracionEnMonedaBase = Situacion("ValoracionEnMonedaBase", QStringLiteral("Valoración en Moneda Base"),
                                       Grupo({}), true);

    pbAccederA_IntroduccionPedido = Boton("pbAccederA_IntroduccionPedido", QStringLiteral("Pedidos"),
                                          QStringLiteral("Acceso a la Introducción de Pedidos"));
    connect(pbAccederA_IntroduccionPedido, &QPushButton::clicked, this,
            [this] { pbAccederA_IntroduccionPedidoClick(); });
    Terminar({QStringLiteral("Total B.Imponible"), QStringLiteral("Total Pedidos")});

    // The valuation box is in neither list: CompletarFilas reads it at the next load, and until
    // then m_valoradas keeps the totals in step with the rows shown.
    ConectarOpciones({PorFechaPedido, PorCliente, PorNumeroRegistro}, {Pendientes, Terminados, Previstos, Anulados});
    connect(pbTotales, &QPushButton::clicked, this, [this] { pbTotalesClick(); });
}

bool TfPEDICPED::ValidacionDatosOK()
{
    // The && stops at the first bad field, so later ones are not checked in that pass. The state
    // check below runs regardless, so a bad range and a missing state can both come up in one
    // attempt.
    const bool rangos = EsFechaValida(EditDesdeFPedido->text(), QStringLiteral("Desde Fecha Pedido")) &&
                        EsFechaValida(EditHastaFPedido->text(), QStringLiteral("Hasta Fecha Pedido")) &&
                        EsEnteroValido(EditDesdeCliente->text(), QStringLiteral("Desde Cliente")) &&
                        EsEnteroValido(EditHastaCliente->text(), QStringLiteral("Hasta Cliente")) &&
                        EsEnteroValido(EditDesdeRegistro->text(), QStringLiteral("Desde Nº Registro")) &&
                        EsEnteroValido(EditHastaRegistro->text(), QStringLiteral("Hasta Nº Registro"));
    bool situacion = true;
    // With no box checked, Sentencia would build "P.Estado IN ()", which is not standard SQL.
    if (!Previstos->isChecked() && !Pendientes->isChecked() && !Terminados->isChecked() && !Anulados->isChecked()) {
        MensajeAviso(QStringLiteral("¡Debe seleccionar al menos una Situación!"));
        situacion = false;
    }
    return rangos && situacion;
}

QString TfPEDICPED::Sentencia(QVariantList& Valores, const QString& Join, const QString& Where)
{
    const qint64 desdeCliente = EnteroPedido(EditDesdeCliente);
    QStringList condiciones;
    // Placeholders are matched by position, and the three calls share Valores. Since C++17 the
    // operands of << are evaluated left to right, so conditions and values go in in the same
    // order; a change to these calls must keep that.
    condiciones << CondicionRangoParametros(QStringLiteral("P.NumeroRegistro"), EnteroPedido(EditDesdeRegistro),
                                            EnteroPedido(EditHastaRegistro), false, Valores)
                << CondicionRangoParametros(QStringLiteral("P.CodigoCliente"), desdeCliente,
                                            EnteroPedido(EditHastaCliente), desdeCliente == 0, Valores)
                << CondicionRangoParametros(QStringLiteral("P.Fecha"), TextoAFechaHora(EditDesdeFPedido->text()),
                                            TextoAFechaHora(EditHastaFPedido->text()), false, Valores);
    if (!Where.isEmpty())
        condiciones << Where;
    QStringList estados;
    const std::pair<QCheckBox*, QString> cajas[] = {
        {Previstos, kEstadoPrevisto}, {Pendientes, kEstadoPendiente}, {Terminados, kEstadoTerminado},
        {Anulados, kEstadoAnulado}};
    // One placeholder and one value are added per checked box: Pendientes and Anulados give
    // "P.Estado IN (?,?)", with the pending state first and the cancelled one second.
    for (const auto& [caja, estado] : cajas)
        if (caja->isChecked()) {
            estados << QStringLiteral("?");
            Valores << estado;
        }
    condiciones << QStringLiteral("P.Estado IN (") + estados.join(QLatin1Char(',')) + QStringLiteral(")");
    m_lineas = {Join, condiciones.join(QStringLiteral(" AND ")), Valores};
    return SqlConsultaPedidos(Join, m_lineas.Condicion);
}

void TfPEDICPED::CompletarFilas(TResultadoConsulta& r)
{
    TSqlConnection* c = Conexion();
    TMDPedidos* md = MDPedidos();
    m_valoradas = ValoracionEnMonedaBase->isChecked();
    // Without a connection the rows stay as they came and r.Error is left untouched. Without the
    // order module ServirPrevistoPorCantidad counts as false.
    if (c)
        r.Error = CompletarPedidos(*c, m_lineas, m_valoradas, md && md->ServirPrevistoPorCantidad(),
                                   TModuloDatos::AbreviaturaMonedaBase, r.Campos, r.Filas);
}

// An order with forecast lines under another state ("Pendiente (Previsto)") goes with its
// leading state.
bool TfPEDICPED::FilaVisible(int Fila) const
{
    const QString estado = EstadoBaseGlobal(Modelo->Valor(Fila, QStringLiteral("EstadoGlobal")).toString());
    // The boxes are read as they are now, not as they were at load. A state that matches none of
    // the four hides the row.
    return (estado == kEstadoPrevisto && Previstos->isChecked()) ||
           (estado == kEstadoPendiente && Pendientes->isChecked()) ||
           (estado == kEstadoTerminado && Terminados->isChecked()) ||
           (estado == kEstadoAnulado && Anulados->isChecked());
}

QColor TfPEDICPED::ColorFila(int Fila) const
{
    const QString estado = EstadoBaseGlobal(Modelo->Valor(Fila, QStringLiteral("EstadoGlobal")).toString());
    if (estado == kEstadoPrevisto)
        return ColorTema(0x008000);
    if (estado == kEstadoTerminado)
        return ColorTema(0x0000FF);
    if (estado == kEstadoAnulado)
        return ColorTema(0x800080);
    return {};
}

void TfPEDICPED::IndiceOrdenacion(QString& Nombre, QStringList& Campos) const
{
    if (PorFechaPedido->isChecked()) {
        Nombre = QStringLiteral("PorFechaPedido");
        Campos = {"Fecha", "NumeroRegistro"};
    } else if (PorNumeroRegistro->isChecked()) {
        Nombre = QStringLiteral("PorNumeroRegistro");
        Campos = {"NumeroRegistro"};
    } else {
        // Also the choice when no option is checked. NumeroRegistro comes last to break ties: two
        // orders of one customer on the same day come out by number.
        Nombre = QStringLiteral("PorCliente");
        Campos = {"CodigoCliente", "Fecha", "NumeroRegistro"};
    }
}

// Amounts in several currencies add up only in the base currency.
QStringList TfPEDICPED::CamposTotales() const
{
    // An order in EUR and one in USD, loaded unvalued, are added through their base-currency
    // fields; two orders in EUR are added in EUR.
    if (!m_valoradas && MonedasMezcladas(QStringLiteral("CodigoMoneda")))
        return {"BaseImponibleBase", "TotalPedidoBase"};
    return {"BaseImponible", "TotalPedido"};
}

// Unvalued totals say which currency they are in.
QString TfPEDICPED::TextoTotal(int Indice, double Suma) const
{
    const QString texto = TVentanaConsultaVentas::TextoTotal(Indice, Suma);
    // The row count is tested here because the last statement reads visible row 0, which an empty
    // list does not have.
    if (m_valoradas || FilasVisibles() == 0)
        return texto;
    // Has to follow the same test as CamposTotales, or the sum would carry the wrong currency.
    // When the currencies are not mixed, row 0 speaks for all rows.
    return texto + (MonedasMezcladas(QStringLiteral("CodigoMoneda")) ? TModuloDatos::AbreviaturaMonedaBase
                                       : ValorVisible(0, QStringLiteral("AbreviaturaMoneda")).toString());
}

void TfPEDICPED::pbTotalesClick(QObject*) { CalcularTotales(); }

// Returns null when no row is current, so a caller has to test the result.
TForm* TfPEDICPED::pbAccederA_IntroduccionPedidoClick(QObject*)
{
    const int f = FilaActual();
    if (f < 0)
        return nullptr;
    return AbrirDocumento(QStringLiteral("TfPEDIPEDI"), QStringLiteral("Introducción de Pedidos"),
                          Modelo->Valor(f, QStringLiteral("NumeroRegistro")));
}

void TfPEDICPED::VerDetalledeAlbaranClick(QObject*)
{
    const int f = FilaActual();
    if (f < 0)
        return;
    const QVariant numero = Modelo->Valor(f, QStringLiteral("NumeroRegistro"));
    // Each line of the layout is heading, field and width, and the field has to be a column of the
    // statement: "Lín,Linea,25" shows Linea. The outer join keeps lines whose article is not in
    // ARTICULO, with a null alternative code. The order number serves both the title and :Numero.
    VerDetalle(QStringLiteral("Detalle del Pedido: ") + numero.toString() + QStringLiteral(" de Fecha: ") +
                   Modelo->Valor(f, QStringLiteral("Fecha")).toDate().toString(QStringLiteral("dd/MM/yyyy")),
               QStringLiteral("Lín,Linea,25\r\nArticulo,CodigoArticulo,75\r\nC.Alternativo,CodigoAlternativo,75\r\n"
                              "Descripción,Descripcion,200\r\nCantidad,Cantidad,47\r\nPrecio,Precio,47\r\n"
                              "Importe,Importe,64\r\nEstado,Estado,51"),
               QStringLiteral("SELECT T1.Linea, T1.CodigoArticulo, T2.CodigoAlternativo, T1.Descripcion, T1.Cantidad,"
                              " T1.Precio, T1.Importe, T1.Estado FROM LPEDIDO T1"
                              " LEFT OUTER JOIN ARTICULO T2 ON T1.CodigoArticulo = T2.Codigo"
                              " WHERE T1.NumeroRegistro = :Numero ORDER BY T1.Linea"),
               numero);
}
