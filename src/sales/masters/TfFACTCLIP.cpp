#include "sales/masters/TfFACTCLIP.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "core/dialogs/masters/FichaMaestro.h"
#include "sales/masters/GruposContactosCliente.h"
#include "sales/masters/ReglasCliente.h"
#include "sales/masters/ServiciosCliente.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
using T = TTipoCampoFicha;

qint64 ParametroEntero(const char* Nombre)
{
    return ModuloDatos ? ModuloDatos->ParamGeneral(QString::fromLatin1(Nombre)).toLongLong() : 0;
}

} // namespace

TfFACTCLIP::TfFACTCLIP(QWidget* parent)
    : TfMaestro(QStringLiteral("TfFACTCLIP"), QStringLiteral("OBJTVPOT"), QStringLiteral("Codigo"),
                TTipoClave::Entero32, parent)
{
    Textos = {QStringLiteral("Maestro de Clientes Potenciales"),
              QStringLiteral("¡El registro no ha sido modificado!"),
              QStringLiteral("¡ Este registro ya existe !"),
              QStringLiteral("¡ Este registro ya existe !")};
    SetCaption(Textos.Titulo);
    ConstruirPaginas();
    const auto nuevaFilaMaestro = Table1->OnNewRecord;
    Table1->OnNewRecord = [this, nuevaFilaMaestro](TDataSet* ds) {
        if (nuevaFilaMaestro)
            nuevaFilaMaestro(ds);
        NuevoClientePotencial(ds);
    };
    Table1->DataSet()->BeforeDelete = [this](TDataSet* ds) { AntesDeEliminar(ds); };
    DataSource1->FOldDataChangeEvent = [this](TDataSource*, TField* campo) {
        if (!campo || campo->FieldName() == CampoClave)
            Grupos->Restringir();
    };
    Iniciar();
    PageControl1->SetActivePage(PaginaGeneral);
    Grupos->Restringir();
}

TfFACTCLIP::~TfFACTCLIP()
{
    DataSource1->FOldDataChangeEvent = nullptr;
    Table1->OnNewRecord = nullptr;
    Table1->DataSet()->BeforeDelete = nullptr;
    Grupos->GATablas->OnNewRecord = nullptr;
}

qint64 TfFACTCLIP::Codigo() const
{
    return Table1->Active() ? Table1->FieldByName(CampoClave)->Value().toLongLong() : 0;
}

void TfFACTCLIP::ConstruirPaginas()
{
    pbExportar_ClientePotencialACliente = new TButton(PanelControl, QStringLiteral("Convertir en Cliente"));
    pbExportar_ClientePotencialACliente->setObjectName(
        QStringLiteral("pbExportar_ClientePotencialACliente"));
    pbExportar_ClientePotencialACliente->setToolTip(
        QStringLiteral("Convertir el Cliente Potencial en Cliente"));
    connect(pbExportar_ClientePotencialACliente, &QPushButton::clicked, this,
            [this] { pbExportar_ClientePotencialAClienteClick(); });
    FijarAlign(pbExportar_ClientePotencialACliente, alLeft);
    cbAccesoConsultas = new QComboBox(PanelControl);
    cbAccesoConsultas->setObjectName(QStringLiteral("cbAccesoConsultas"));
    cbAccesoConsultas->addItems(ElementosCRMClientePotencial());
    connect(cbAccesoConsultas, &QComboBox::activated, this, [this] { IrAConsulta(); });
    FijarAlign(cbAccesoConsultas, alLeft);
    pbIrAConsulta = new TButton(PanelControl, QStringLiteral("Ir"));
    pbIrAConsulta->setObjectName(QStringLiteral("pbIrAConsulta"));
    connect(pbIrAConsulta, &QPushButton::clicked, this, [this] { IrAConsulta(); });
    FijarAlign(pbIrAConsulta, alLeft);

    TDBEdit* nombre = nullptr;
    PageControl1 = CabeceraConPaginas(Cuerpo(), DataSource1, EditCodigo, nombre);
    TConstructorFicha f(PageControl1, DataSource1);
    PaginaGeneral = f.Pagina(
        QStringLiteral("PaginaGeneral"), QStringLiteral("General"),
        {{"Direccion", "Dirección"}, {"CodigoPostal", "Código Postal"},
         {"Poblacion", "Población"}, {"Provincia", "Provincia"}, {"Pais", "País"},
         {"CIF", "C.I.F."}, {"Telefono", "Teléfono"}, {"FAX", "FAX"},
         {"DirecCorreoElectronico", "Correo Electrónico"}, {"DirecPaginaWeb", "Página Web"},
         {"Situacion", "Situación", T::ListaAbierta, "Pendiente|Descartado|Revisado|Cliente"}});
    Grupos = new TGruposContactosCliente(this, QStringLiteral("OBJTVPOT"),
                                         QStringLiteral("ClienteP"), [this] { return Codigo(); });
    Grupos->ConstruirGrupos(f, PaginaGeneral);
    TTabSheet* comercial = f.Pagina(QStringLiteral("PaginaComercial"), QStringLiteral("Comercial"),
             {{"CodigoResponsable", "Responsable de Cuenta"},
              {"PersonaContacto", "Persona de Contacto"}, {"Cargo", "Cargo"},
              {"Departamento", "Departamento"}, {"ReferidoPor", "Referido Por"},
              {"NumeroEmpleados", "Número de Empleados"},
              {"VolumenFacturacion", "Volumen de Facturación"}, {"CodigoCNAE", "CNAE"},
              {"DescripcionCNAE", "Descripción CNAE"},
              {"GradoPotencial", "Grado Potencial", T::Lista, "|Alto|Medio|Bajo"},
              {"FechaCreacion", "Fecha Creación", T::Fecha}});
    Grupos->ConstruirContactos(f, comercial);
    f.Pagina(QStringLiteral("PaginaOtrosDatos"), QStringLiteral("Otros Datos"),
             {{"OtrosDatos", "", T::Memo}});
    m_controles = f.Controles();
    m_controles.insert(QStringLiteral("Codigo"), EditCodigo);
    m_controles.insert(QStringLiteral("Nombre"), nombre);
    EditCodigo->OnExit = [this](QObject*) { SalirCodigo(); };
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { CambioPagina(); });
}

void TfFACTCLIP::CambioPagina()
{
    if (m_cambiandoPagina)
        return;
    // Groups and contacts hang on the prospect's code: a new prospect is stored first.
    if (Estado() == TEstadoMaestro::Insercion) {
        const QScopedValueRollback<bool> cambiando(m_cambiandoPagina, true);
        if (!GrabarDatos())
            return;
    }
    if (!GrabarTablasPendientes({Grupos->GATablas}))
        return;
    if (Estado() == TEstadoMaestro::Consulta && !Table1->IsEmpty() &&
        PageControl1->currentWidget()->objectName() == QLatin1String("PaginaComercial"))
        Table1->Refresh();
}

void TfFACTCLIP::EnfocarClave()
{
    PageControl1->SetActivePage(PaginaGeneral);
    EditCodigo->setFocus(Qt::OtherFocusReason);
}

void TfFACTCLIP::AplicarEstadoClave(bool Editable)
{
    EditCodigo->setReadOnly(!Editable);
    QPalette paleta = EditCodigo->palette();
    paleta.setColor(QPalette::Base, Editable ? QColor(Qt::white) : paleta.color(QPalette::Button));
    EditCodigo->setPalette(paleta);
}

void TfFACTCLIP::SalirCodigo()
{
    if (Estado() != TEstadoMaestro::Insercion)
        return;
    if ((!SalirClave(EditCodigo->Text()) || !ValidarDatosClientePotencial()) &&
        Estado() == TEstadoMaestro::Insercion)
        QTimer::singleShot(0, EditCodigo, [this] { EditCodigo->setFocus(Qt::OtherFocusReason); });
}

void TfFACTCLIP::NuevoClientePotencial(TDataSet* ds)
{
    if (fGENEINIC)
        ds->FieldByName(QStringLiteral("Codigo"))
            ->SetValue(SiguienteCodigo(fGENEINIC->Database->Conexion(), QStringLiteral("OBJTVPOT"),
                                       ParametroEntero("RangoClientesPWebDesde"),
                                       ParametroEntero("RangoClientesPWebHasta")));
    ds->FieldByName(QStringLiteral("Situacion"))->SetAsString(QStringLiteral("Pendiente"));
    ds->FieldByName(QStringLiteral("GradoPotencial"))->SetAsString(QString());
    ds->FieldByName(QStringLiteral("FechaCreacion"))
        ->SetValue(QDateTime(Reloj::Hoy(), QTime(0, 0)));
}

bool TfFACTCLIP::ValidarDatosClientePotencial()
{
    if (QApplication::focusWidget() == pbCancelar || Estado() != TEstadoMaestro::Insercion)
        return true;
    if (!EnRangoReservado(Codigo(), ParametroEntero("RangoClientesPWebDesde"),
                          ParametroEntero("RangoClientesPWebHasta")))
        return true;
    MensajeAviso(QStringLiteral("No puede utilizar el número de cliente potencial actual porque "
                                "está reservado para Clientes Potenciales Web. Cambie el dato por "
                                "favor."));
    QTimer::singleShot(0, EditCodigo, [this] { EditCodigo->setFocus(Qt::OtherFocusReason); });
    return false;
}

void TfFACTCLIP::AntesDeEliminar(TDataSet* ds)
{
    // Inside the base window's deletion transaction: a failure takes everything back.
    if (ModuloDatos &&
        !ModuloDatos->EliminarRegistrosAsociados(QStringLiteral("OBJTVPOT"),
                                                 QString::number(Codigo())))
        throw std::runtime_error("¡ La transacción no ha sido completada ! Inténtelo de nuevo.");
    if (fGENEINIC)
        fGENEINIC->DataSetBeforeDeleteStandard(ds);
}

qint64 TfFACTCLIP::pbExportar_ClientePotencialAClienteClick(QObject*)
{
    if (!Table1->Active() || Table1->IsEmpty() || !fGENEINIC)
        return 0;
    if (Estado() != TEstadoMaestro::Consulta) {
        MensajeAviso(QStringLiteral("¡Debe finalizar la edición antes de realizar este proceso!"));
        return 0;
    }
    if (Table1->FieldByName(QStringLiteral("Situacion"))->AsString() == QLatin1String("Cliente") &&
        !Confirmado(QStringLiteral("El Cliente Potencial actual ya ha sido convertido en Cliente "
                                   "anteriormente. ¿Desea continuar en cualquier caso?")))
        return 0;
    if (!Confirmado(QStringLiteral("El Cliente Potencial actual será convertido en un nuevo "
                                   "Cliente. ¿Está seguro de querer continuar?")))
        return 0;
    const qint64 prospecto = Codigo();
    const TResultadoConversion r = ConvertirClientePotencial(
        fGENEINIC->Database, prospecto, ParametroEntero("RangoClientesWebDesde"),
        ParametroEntero("RangoClientesWebHasta"), ValoresNuevoCliente(fGENEINIC->Database->Conexion()));
    if (!r.Error.isEmpty()) {
        MensajeAviso(QStringLiteral("El registro no ha sido grabado. Inténtelo de nuevo o revise "
                                    "los datos. Motivo: ") +
                     r.Error);
        return 0;
    }
    if (Confirmado(QStringLiteral("El Cliente ha sido creado correctamente con el código ") +
                   QString::number(r.Codigo) +
                   QStringLiteral(". ¿Desea eliminar ahora el Cliente Potencial actual?"))) {
        try {
            EnTransaccion(fGENEINIC->Database, [this] {
                Table1->Delete();
                return true;
            });
        } catch (const std::exception&) {
            MensajeAviso(TextosComunes::NoEliminable);
        }
    } else {
        try {
            EnTransaccion(fGENEINIC->Database, [this] {
                Table1->Edit();
                Table1->FieldByName(QStringLiteral("Situacion"))->SetAsString(QStringLiteral("Cliente"));
                Table1->Post();
                return true;
            });
        } catch (const std::exception&) {
            if (Estado() != TEstadoMaestro::Consulta)
                Table1->Cancel();
            MensajeAviso(Textos.FalloModificar);
        }
    }
    if (Confirmado(QStringLiteral("¿Desea editar el registro del nuevo Cliente en este momento?")))
        AbrirCliente(r.Codigo);
    return r.Codigo;
}

void TfFACTCLIP::AbrirCliente(qint64 Codigo)
{
    if (!ModuloDatos ||
        !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, QStringLiteral("Maestro de Clientes")))
        return;
    TForm* cliente = TRegistroClases::Instance().CrearVentana(QStringLiteral("TfFACTCLIE"), nullptr);
    if (!cliente)
        return;
    auto* tabla = cliente->findChild<TXOQTable*>(QStringLiteral("Table1"));
    if (!tabla || !tabla->FindKey({Codigo})) {
        cliente->deleteLater();
        MensajeAviso(QStringLiteral("¡El registro solicitado no está disponible!"));
        return;
    }
    cliente->show();
}

void TfFACTCLIP::IrAConsulta()
{
    if (!ModuloDatos || !Table1->Active() || Table1->IsEmpty())
        return;
    const QString direccion = DireccionCRMClientePotencial(
        ConfiguracionInicio().Valor(QStringLiteral("DireccionWebCRM")), cbAccesoConsultas->currentText());
    if (!direccion.isEmpty())
        ModuloDatos->AbrirURLWebCRM(direccion,
                                    QStringLiteral("OBJTVPOT.Codigo=") + QString::number(Codigo()));
}
