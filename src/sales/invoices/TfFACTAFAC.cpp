#include "sales/invoices/TfFACTAFAC.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/CursorEspera.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "sales/engine/FacturacionComun.h"
#include "sales/engine/ServiciosTributariosVentas.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/invoices/SeleccionFacturacion.h"
#include "sales/invoices/SeleccionListadoFacturas.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
const QString kSinSeleccion = QStringLiteral("Debe seleccionar las facturas previamente");

TSeleccionListadoFacturas SeleccionImpresion(const QList<int>& Numeros)
{
    TSeleccionListadoFacturas s;
    s.DesdeFecha = QDate(1990, 1, 1);
    s.HastaFecha = QDate(QDate::currentDate().year(), 12, 31);
    s.ListaImpresion = Numeros;
    return s;
}
} // namespace

TfFACTAFAC::TfFACTAFAC(QWidget* parent, TXOQDatabase* Database, TMDFacturacion* Facturacion)
    : TForm(parent)
    , m_db(Database ? Database : SesionDatos()->Database)
    , m_facturacion(Facturacion ? Facturacion : MDFacturacion())
{
    SetName(QStringLiteral("fFACTAFAC"));
    SetCaption(QStringLiteral("Validación y Actualización de Facturas Provisionales"));
    auto* layout = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    const auto boton = [&](TSpeedButton*& b, const char* nombre, const QString& texto, const QString& ayuda,
                           void (TfFACTAFAC::*accion)(QObject*)) {
        b = new TSpeedButton(this);
        b->setObjectName(QLatin1String(nombre));
        b->setText(texto);
        b->setToolTip(ayuda);
        barra->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, accion] { (this->*accion)(nullptr); });
    };
    boton(pbSeleccionar_Todo, "pbSeleccionar_Todo", QStringLiteral("Seleccionar"), QStringLiteral("Seleccionar todas las facturas"),
          &TfFACTAFAC::pbSeleccionar_TodoClick);
    boton(pbDeseleccionar_Todo, "pbDeseleccionar_Todo", QStringLiteral("Deseleccionar"),
          QStringLiteral("Deseleccionar todas las facturas"), &TfFACTAFAC::pbDeseleccionar_TodoClick);
    boton(pbSemaforoVERDE_Validar, "pbSemaforoVERDE_Validar", QStringLiteral("Validar"),
          QStringLiteral("Validar las facturas Provisionales seleccionadas"), &TfFACTAFAC::pbSemaforoVERDE_ValidarClick);
    boton(pbSemaforoROJO_Invalidar, "pbSemaforoROJO_Invalidar", QStringLiteral("Invalidar"),
          QStringLiteral("Invalidar las facturas Provisionales seleccionadas"), &TfFACTAFAC::pbSemaforoROJO_InvalidarClick);
    boton(pbActualizar, "pbActualizar", QStringLiteral("Actualizar"),
          QStringLiteral("Actualizar las facturas Provisionales seleccionadas y validadas"), &TfFACTAFAC::pbActualizarClick);
    boton(pbBorrar, "pbBorrar", QStringLiteral("Eliminar"), QStringLiteral("Eliminar las facturas Provisionales seleccionadas"),
          &TfFACTAFAC::pbBorrarClick);
    boton(pbImprimir2, "pbImprimir2", QStringLiteral("Imprimir"), QStringLiteral("Imprimir las facturas Provisionales seleccionadas"),
          &TfFACTAFAC::pbImprimir2Click);
    FiltroVer = new TComboBox(this);
    FiltroVer->setObjectName(QStringLiteral("FiltroVer"));
    FiltroVer->addItems({QStringLiteral("Ver Todo"), QStringLiteral("Ver Validadas"), QStringLiteral("Ver Sin Validar")});
    barra->addWidget(FiltroVer);
    barra->addStretch();
    boton(pbSalir, "pbSalir", QString(), QStringLiteral("Salir"), &TfFACTAFAC::pbSalirClick);
    layout->addLayout(barra);
    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(DBGrid1);
    connect(FiltroVer, &QComboBox::currentTextChanged, this, [this] { Refrescar(); });
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int fila, int) {
        if (fila >= 0 && fila < m_numeros.size())
            AlternarSeleccion(m_numeros[fila]);
    });
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    DoCreate();
    Refrescar();
}

TfFACTAFAC::~TfFACTAFAC() { DoDestroy(); }

QString TfFACTAFAC::ParametroGeneral(const QString& Nombre) const
{
    if (ParametroGeneralTexto)
        return ParametroGeneralTexto(Nombre);
    return ModuloDatos ? ModuloDatos->ParamGeneralTexto(Nombre) : QString();
}

// Reads the provisional invoices the filter shows, with the names of their masters (account
// managers from RESPCTA, as everywhere else in the program).
void TfFACTAFAC::Refrescar()
{
    QString filtro;
    if (FiltroVer->currentText() == QLatin1String("Ver Validadas"))
        filtro = QStringLiteral(" WHERE F.Validada = 'SI'");
    else if (FiltroVer->currentText() == QLatin1String("Ver Sin Validar"))
        filtro = QStringLiteral(" WHERE (F.Validada <> 'SI' OR F.Validada IS NULL)");
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT F.NumeroFactura, F.Fecha, F.CodigoCliente, F.Nombre, F.CIF, F.TotalFactura, F.Validada, "
                       "(SELECT Abreviatura FROM MONEDA WHERE Codigo = F.CodigoMoneda), F.CodigoAgente, "
                       "(SELECT Nombre FROM AGENTE WHERE Codigo = F.CodigoAgente), F.CodigoResponsableCuenta, "
                       "(SELECT Nombre FROM RESPCTA WHERE Codigo = F.CodigoResponsableCuenta), "
                       "(SELECT Descripcion FROM FPAGO WHERE Codigo = F.CodigoFPago) FROM FACTURA2 F") +
        filtro + QStringLiteral(" ORDER BY F.NumeroFactura"));
    m_numeros.clear();
    DBGrid1->clear();
    const QStringList titulos = {QString(), QStringLiteral("Nº Factura"), QStringLiteral("Fecha"), QStringLiteral("Cliente"),
                                 QStringLiteral("Nombre"), QStringLiteral("CIF"), QStringLiteral("Total Factura"),
                                 QStringLiteral("Validada"), QStringLiteral("Mon"), QStringLiteral("Agente"),
                                 QStringLiteral("Nombre Agente"), QStringLiteral("Responsable"),
                                 QStringLiteral("Nombre Responsable"), QStringLiteral("Forma Pago")};
    DBGrid1->setColumnCount(titulos.size());
    DBGrid1->setHorizontalHeaderLabels(titulos);
    if (!r.ok) {
        MensajeAviso(QStringLiteral("¡No es posible ejecutar la sentencia SQL. Motivo: ") + r.error);
        DBGrid1->setRowCount(0);
        return;
    }
    DBGrid1->setRowCount(r.rows.size());
    for (int i = 0; i < r.rows.size(); ++i) {
        const auto& f = r.rows[i];
        const int numero = f[0].toInt();
        m_numeros << numero;
        const QColor color = f[6].toString() == QLatin1String("SI") ? Qt::darkGreen : Qt::red;
        const auto celda = [&](int columna, const QString& texto) {
            auto* item = new QTableWidgetItem(texto);
            item->setForeground(color);
            DBGrid1->setItem(i, columna, item);
        };
        celda(0, FacturasSeleccionadas.contains(numero) ? QStringLiteral("✔") : QString());
        celda(1, QString::number(numero));
        celda(2, f[1].toDate().toString(QStringLiteral("dd/MM/yyyy")));
        celda(3, f[2].toString());
        celda(4, f[3].toString());
        celda(5, f[4].toString());
        celda(6, TImporte::DeVariant(f[5]).Texto(2, true));
        for (int c = 6; c < f.size(); ++c)
            celda(c + 1, f[c].toString());
    }
}

void TfFACTAFAC::AlternarSeleccion(int NumeroFactura)
{
    if (!FacturasSeleccionadas.removeOne(NumeroFactura))
        FacturasSeleccionadas << NumeroFactura;
    Refrescar();
}

void TfFACTAFAC::pbSeleccionar_TodoClick(QObject*)
{
    FacturasSeleccionadas = m_numeros;
    Refrescar();
}

void TfFACTAFAC::pbDeseleccionar_TodoClick(QObject*)
{
    FacturasSeleccionadas.clear();
    Refrescar();
}

bool TfFACTAFAC::HaySeleccion()
{
    if (!FacturasSeleccionadas.isEmpty())
        return true;
    MensajeInformacion(kSinSeleccion);
    return false;
}

void TfFACTAFAC::Validar(const QString& Valor)
{
    if (!HaySeleccion())
        return;
    TCursorEspera espera;
    for (int numero : FacturasSeleccionadas) {
        const TSqlResult r = m_db->Conexion().Execute(QStringLiteral("UPDATE FACTURA2 SET Validada = ? WHERE NumeroFactura = ?"),
                                                      {Valor, numero});
        if (!r.ok)
            MensajeAviso(QStringLiteral("¡No es posible ejecutar la sentencia SQL. Motivo: ") + r.error);
    }
    Refrescar();
}

void TfFACTAFAC::pbSemaforoVERDE_ValidarClick(QObject*) { Validar(QStringLiteral("SI")); }

void TfFACTAFAC::pbSemaforoROJO_InvalidarClick(QObject*) { Validar(QStringLiteral("NO")); }

// Each invoice goes with the release of its lines, both or neither.
void TfFACTAFAC::pbBorrarClick(QObject*)
{
    if (!HaySeleccion())
        return;
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("¿Está seguro de querer eliminar las facturas provisionales seleccionadas?"),
                        QStringLiteral("NO"), respuesta);
    if (respuesta == QLatin1String("NO"))
        return;
    for (int numero : FacturasSeleccionadas) {
        try {
            TTransaccion t(m_db);
            const TSqlResult f = m_db->Conexion().Execute(QStringLiteral("DELETE FROM FACTURA2 WHERE NumeroFactura = ?"), {numero});
            const TSqlResult l = f.ok ? m_db->Conexion().Execute(
                                            QStringLiteral("UPDATE LALBARAN SET NumeroFacturaProvisional = 0 "
                                                           "WHERE NumeroFacturaProvisional = ?"),
                                            {numero})
                                      : f;
            if (!l.ok) {
                t.Fallar();
                MensajeAviso(QStringLiteral("¡La factura provisional %1 no ha podido eliminarse! Motivo: %2").arg(numero).arg(l.error));
                continue;
            }
            if (!t.Confirmar())
                MensajeAviso(QStringLiteral("¡ La transacción no ha sido completada ! Inténtelo de nuevo."));
        } catch (const std::exception& e) {
            MensajeAviso(QString::fromUtf8(e.what()));
        }
    }
    FacturasSeleccionadas.clear();
    Refrescar();
}

void TfFACTAFAC::Imprimir(const QList<int>& Numeros, bool Provisionales)
{
    TSeleccionListadoFacturas s = SeleccionImpresion(Numeros);
    if (Provisionales) {
        s.Opciones.Provisional = true;
        s.Opciones.TablaFactura = QStringLiteral("FACTURA2");
        s.Opciones.TablaLAlbaran = QStringLiteral("Memo");
    }
    AbrirListadoFacturas(s);
}

void TfFACTAFAC::pbImprimir2Click(QObject*)
{
    if (HaySeleccion())
        Imprimir(FacturasSeleccionadas, true);
}

void TfFACTAFAC::pbActualizarClick(QObject*)
{
    if (m_db->InTransaction()) {
        MensajeAviso(QStringLiteral("¡ Hay una transacción activa de un proceso anterior ! Complete o cancele ese proceso antes."));
        return;
    }
    if (!HaySeleccion())
        return;
    const bool tbai = ParametroGeneral(QStringLiteral("TieneTicketBAI")) == QLatin1String("SI");
    const bool sdh = ParametroGeneral(QStringLiteral("TieneSDH")) == QLatin1String("SI");
    QString respuesta;
    MensajeConfirmacion(tbai || sdh ? QStringLiteral("El proceso de actualización es irreversible. La numeración de las facturas "
                                                     "será definitiva.¿Está seguro de continuar?")
                                    : QStringLiteral("El proceso de actualización comenzará ahora. ¿Está seguro de continuar?"),
                        QStringLiteral("NO"), respuesta);
    if (respuesta == QLatin1String("NO"))
        return;
    if (tbai && !PruebaFirmaFacturacion())
        return;
    {
        TCursorEspera espera;
        const QString informe = m_facturacion->ValidacionPreviaFacturacionReal(FacturasSeleccionadas);
        if (!AceptarInformeValidacion(informe, QStringLiteral("Validación previa de Facturación Real")))
            return;
    }
    QStringList mensajes;
    QList<int> actualizadas, hechas;
    {
        TCursorEspera espera;
        for (int numero : FacturasSeleccionadas) {
            const TSqlResult v =
                m_db->Conexion().Execute(QStringLiteral("SELECT Validada FROM FACTURA2 WHERE NumeroFactura = ?"), {numero});
            if (!v.ok || v.rows.isEmpty() || v.rows[0][0].toString() == QLatin1String("NO"))
                continue;
            QString msg;
            const int real = m_facturacion->ActualizarFactura(numero, msg);
            bool parar = false;
            if (msg.startsWith(QLatin1String("$MSGSERVICIO$"))) {
                msg.remove(0, int(QStringLiteral("$MSGSERVICIO$").size()));
                if (!msg.isEmpty())
                    mensajes << msg;
            } else if (!msg.isEmpty()) {
                mensajes << msg;
                QString r;
                MensajeConfirmacion(QStringLiteral("¡El proceso ha detectado errores en una factura! ¿Desea detenerlo en este "
                                                   "punto y solventar el problema ahora? (Podrá ver el informe del resumen a "
                                                   "continuación)"),
                                    QStringLiteral("NO"), r);
                parar = r == QLatin1String("SI");
            }
            if (real != 0) {
                m_db->Conexion().Execute(QStringLiteral("DELETE FROM FACTURA2 WHERE NumeroFactura = ?"), {numero});
                actualizadas << real;
                hechas << numero;
            }
            if (parar)
                break;
        }
    }
    for (int n : hechas)
        FacturasSeleccionadas.removeOne(n);
    if (!mensajes.isEmpty()) {
        QString texto = mensajes.join(QStringLiteral("\r\n"));
        if (!tbai && !sdh) {
            MensajeAviso(QStringLiteral("Se han producido errores en el proceso. Motivo: ") + texto);
        } else {
            if (texto.contains(QLatin1String("Rechazado")))
                texto = QStringLiteral("Hay facturas que no han sido procesadas. Revise las facturas provisionales para corregir "
                                       "la situación y repetir el proceso. Motivo:\r\n\r\n") +
                        texto;
            if (tbai)
                ServiciosTributariosVentasPrograma()->MostrarMsgEnviarTicketBAI(texto);
            else
                ServiciosTributariosVentasPrograma()->MostrarMsgEnviarSDH(texto);
        }
    }
    Refrescar();
    if (actualizadas.isEmpty())
        return;
    MensajeConfirmacion(QStringLiteral("¿Desea imprimir ahora las facturas actualizadas?"), QStringLiteral("NO"), respuesta);
    if (respuesta == QLatin1String("SI"))
        Imprimir(actualizadas, false);
}

void TfFACTAFAC::pbSalirClick(QObject*) { Close(); }
