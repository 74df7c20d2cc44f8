#include "edi/exchange/windows/TfODETCFTP.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/SecretosMemo.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/ventanas/CamposRejillaMemoria.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DatosConsulta.h"
#include "core/dialogs/masters/VentanaMaestro.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/FiltroPorValor.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "edi/messages/windows/TfODETIMPE.h"
#include "edi/messages/windows/VentanasEDI.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogoMensajes.h"
#include "platform/ui/DialogosEstandar.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// The fields of the temporary table, in this order; the key is Procesado, FechaMensaje1,
// NumeroBuzon and NumerosMensaje.
const TCampoRejillaMemoria kCamposTemporal[] = {
    {"Procesado", "Procesado", ftString, 2},
    {"FechaMensaje1", nullptr, ftDateTime, 0},
    {"NumeroBuzon", "Número Buzón", ftString, 20},
    {"NumerosMensaje", "Números Mensaje", ftString, 40},
    {"FormatoMensaje", "Formato", ftString, 10},
    {"SuProveedorMensaje", "Su Proveedor", ftString, 20},
    {"CodigoCliente", "Cliente", ftInteger, 0},
    {"NombreCliente", "Nombre", ftString, 40},
    {"ClienteMensaje", "Cliente Mensaje", ftString, 20},
    {"NombreArchivo", "Nombre Archivo", ftString, 200},
    {"FechasMensaje", "Fechas Mensaje", ftString, 40},
};

// The grid shows the columns in this order.
const char* const kColumnasRejilla[] = {"Procesado",      "FechasMensaje",      "NumeroBuzon",   "NumerosMensaje",
                                        "FormatoMensaje", "NombreArchivo",      "SuProveedorMensaje",
                                        "CodigoCliente",  "NombreCliente",      "ClienteMensaje"};

struct TPaginaBuzon {
    const char* Nombre;
    const char* Titulo;
    const char* Subir;
    const char* Parametro; // the folder of the messages to upload
    TSubidaBuzonFTP Tipo;
};
const TPaginaBuzon kPaginas[] = {
    {"PagORDRSP", "Respuesta Pedidos (ORDRSP)", "Subir Resp.Pedido", "UbicacionORDRSP", TSubidaBuzonFTP::RespuestaPedidos},
    {"PagAVIEXP", "Albaranes (AVIEXP/DESADV)", "Subir Albarán", "UbicacionAVIEXP", TSubidaBuzonFTP::Albaranes},
    {"PagINVOIC", "Facturas (INVOIC)", "Subir Factura", "UbicacionINVOIC", TSubidaBuzonFTP::Facturas},
};

QPushButton* BotonCFTP(QWidget* Padre, const QString& Nombre, const QString& Texto, const QString& Ayuda = {})
{
    auto* b = new QPushButton(Texto, Padre);
    b->setObjectName(Nombre);
    b->setToolTip(Ayuda);
    return b;
}

QLineEdit* EditCFTP(QWidget* Padre, const char* Nombre)
{
    auto* e = new QLineEdit(Padre);
    e->setObjectName(QLatin1String(Nombre));
    return e;
}
} // namespace

TfODETCFTP::TfODETCFTP(QWidget* parent, TMDOdette* Odette) : TForm(parent), m_odette(Odette)
{
    SetName(QStringLiteral("fODETCFTP"));
    SetCaption(Titulo());
    m_buzon = std::make_unique<TBuzonFTPCliente>(this->Odette());
    CrearControles();
    OnClose = [this](QObject*, TCloseAction& Action) {
        // Each command closes its own connection (QUIT); the layout is kept for the user.
        if (ModuloDatos)
            ModuloDatos->GuardarConfiguracionGrid(Name(), DBGrid1);
        Action = TCloseAction::caFree;
    };
    SetFormDimensionStd(this, {});
    for (int i = 0; i < 3; ++i)
        EditFichero[i]->setText(this->Odette().Parametro(QLatin1String(kPaginas[i].Parametro)));
    PageControl1->SetActivePage(PagORDRSP);
    if (ModuloDatos)
        ModuloDatos->AplicarConfiguracionGrid(Name(), DBGrid1);
    DoCreate();
}

TfODETCFTP::~TfODETCFTP()
{
    for (QWidget* w : findChildren<QWidget*>())
        w->blockSignals(true);
    DoDestroy();
    DBGrid1->SetDataSource(nullptr);
    DataSource1->SetDataSet(nullptr);
}

TMDOdette& TfODETCFTP::Odette()
{
    return m_odette ? *m_odette : ModuloOdetteVentana(this, m_propio);
}

void TfODETCFTP::CrearControles()
{
    auto* layout = new QVBoxLayout(this);
    auto* cabecera = new QGridLayout;
    layout->addLayout(cabecera);
    EditCodigoCliente = EditCFTP(this, "EditCodigoCliente");
    EditNombreCliente = EditCFTP(this, "EditNombreCliente");
    EditNombreCliente->setReadOnly(true);
    EditHost = EditCFTP(this, "EditHost");
    EditUsuario = EditCFTP(this, "EditUsuario");
    EditClave = EditCFTP(this, "EditClave");
    EditClave->setEchoMode(QLineEdit::Password);
    EditPuerto = EditCFTP(this, "EditPuerto");
    EditPuerto->setText(QStringLiteral("21"));
    const std::pair<QString, QLineEdit*> filas[] = {{QStringLiteral("Cliente"), EditCodigoCliente},
                                                    {QStringLiteral("Nombre"), EditNombreCliente},
                                                    {QStringLiteral("Host ftp"), EditHost},
                                                    {QStringLiteral("Usuario"), EditUsuario},
                                                    {QStringLiteral("Clave"), EditClave},
                                                    {QStringLiteral("Puerto"), EditPuerto}};
    int fila = 0;
    for (const auto& [etiqueta, edit] : filas) {
        cabecera->addWidget(new QLabel(etiqueta, this), fila, 0);
        cabecera->addWidget(edit, fila, 1);
        ++fila;
    }
    pbConectar = BotonCFTP(this, QStringLiteral("pbConectar"), QStringLiteral("&Conectar"));
    pbDesconectar = BotonCFTP(this, QStringLiteral("pbDesconectar"), QStringLiteral("&Desconectar"));
    cabecera->addWidget(pbConectar, 0, 2);
    cabecera->addWidget(pbDesconectar, 1, 2);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    cabecera->addWidget(Memo1, 2, 2, 4, 1);
    CrearPaginas();
    layout->addWidget(PageControl1);
    auto* botones = new QHBoxLayout;
    pbVer_ListarMensajes = BotonCFTP(this, QStringLiteral("pbVer_ListarMensajes"), QStringLiteral("Visualizar"));
    pbImportar_DELINSDELFOR = BotonCFTP(this, QStringLiteral("pbImportar_DELINSDELFOR"), QStringLiteral("Importar"));
    pbAccederA_Mensaje = BotonCFTP(this, QStringLiteral("pbAccederA_Mensaje"), QStringLiteral("Acceder"));
    pbRefrescar = BotonCFTP(this, QStringLiteral("pbRefrescar"), QStringLiteral("Refrescar"));
    pbSalir = BotonCFTP(this, QStringLiteral("pbSalir"), QStringLiteral("&Salir"));
    for (QPushButton* b : {pbVer_ListarMensajes, pbImportar_DELINSDELFOR, pbAccederA_Mensaje, pbRefrescar})
        botones->addWidget(b);
    botones->addStretch();
    botones->addWidget(pbSalir);
    layout->addLayout(botones);
    CrearRejilla();
    StatusBar1 = BarraEstadoEDI(this, layout);

    connect(EditCodigoCliente, &QLineEdit::textChanged, this, [this] { EditCodigoClienteChange(); });
    EnlazarClienteEDI(EditCodigoCliente, [] {});
    connect(pbConectar, &QPushButton::clicked, this, [this] { pbConectarClick(); });
    connect(pbDesconectar, &QPushButton::clicked, this, [this] { pbDesconectarClick(); });
    connect(pbVer_ListarMensajes, &QPushButton::clicked, this, [this] { pbVer_ListarMensajesClick(); });
    connect(pbImportar_DELINSDELFOR, &QPushButton::clicked, this, [this] { pbImportar_DELINSDELFORClick(); });
    connect(pbAccederA_Mensaje, &QPushButton::clicked, this, [this] { pbAccederA_MensajeClick(); });
    connect(pbRefrescar, &QPushButton::clicked, this, [this] { pbRefrescarClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { Close(); });
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
}

void TfODETCFTP::CrearPaginas()
{
    PageControl1 = new TPageControl(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TTabSheet** paginas[] = {&PagORDRSP, &PagAVIEXP, &PagINVOIC};
    for (int i = 0; i < 3; ++i) {
        const TPaginaBuzon& p = kPaginas[i];
        auto* pagina = new TTabSheet(PageControl1, QString::fromUtf8(p.Titulo));
        pagina->setObjectName(QLatin1String(p.Nombre));
        *paginas[i] = pagina;
        auto* fila = new QHBoxLayout(pagina);
        const QString sufijo = QString::fromLatin1(p.Nombre).mid(3);
        EditFichero[i] = new QLineEdit(pagina);
        EditFichero[i]->setObjectName(QStringLiteral("EditNombreFichero") + sufijo);
        pbExaminar[i] = BotonCFTP(pagina, QStringLiteral("pbExaminar_") + sufijo, QStringLiteral("Examinar"),
                                  QStringLiteral("Buscar la ubicación en el árbol de directorios"));
        pbSubir[i] = BotonCFTP(pagina, QStringLiteral("pbSubir_") + sufijo, QString::fromUtf8(p.Subir));
        fila->addWidget(EditFichero[i]);
        fila->addWidget(pbExaminar[i]);
        fila->addWidget(pbSubir[i]);
        connect(pbExaminar[i], &QPushButton::clicked, this, [this, i] { pbExaminarClick(i); });
        connect(pbSubir[i], &QPushButton::clicked, this, [this, i] { pbSubirClick(i); });
    }
}

void TfODETCFTP::CrearRejilla()
{
    Temporal = new TDatosConsulta(this);
    Temporal->setObjectName(QStringLiteral("Temporal"));
    DataSource1 = new TDataSource(this);
    DataSource1->SetDataSet(Temporal);
    Temporal->Cargar(DefinicionCamposMemoria(kCamposTemporal), {});
    QVector<TColumnaRejilla> columnas;
    for (const char* campo : kColumnasRejilla)
        columnas.append({QLatin1String(campo),
                         QString::fromUtf8(kCamposTemporal[IndiceCampoMemoria(kCamposTemporal, QLatin1String(campo))].Titulo)});
    DBGrid1 = CrearRejillaConsulta(this, Name(), DataSource1, columnas);
    TOpcionesFiltroRejilla opciones;
    opciones.TeclasPorValor = true;
    auto entradas = EntradasFiltroRejilla(this, opciones);
    entradas.removeAt(4); // the window's menu has no cancel entry
    CrearMenuRejilla(this, DBGrid1, entradas);
    layout()->addWidget(DBGrid1);
}

void TfODETCFTP::showEvent(QShowEvent* Evento)
{
    AplicarPreset();
    TForm::showEvent(Evento);
}

void TfODETCFTP::keyPressEvent(QKeyEvent* Evento)
{
    // F9 does nothing here.
    if (Evento->key() == Qt::Key_F9)
        return;
    TForm::keyPressEvent(Evento);
}

void TfODETCFTP::AplicarPreset()
{
    if (m_presetLeido)
        return;
    m_presetLeido = true;
    const int cliente = property("CodigoCliente").toInt();
    if (cliente != 0)
        EditCodigoCliente->setText(QString::number(cliente));
    const QString pagina = property("PaginaActiva").toString();
    for (TTabSheet* p : {PagORDRSP, PagAVIEXP, PagINVOIC})
        if (p->objectName() == pagina)
            PageControl1->SetActivePage(p);
}

void TfODETCFTP::EditCodigoClienteChange()
{
    bool numero = false;
    const int codigo = EditCodigoCliente->text().trimmed().toInt(&numero);
    if (!numero)
        return;
    const TSqlResult r = Odette().Conexion().Execute(
        QStringLiteral("SELECT Nombre, CadenaConexionEDI FROM CLIENTE WHERE Codigo = ?"), {codigo});
    if (!r.ok || r.rows.isEmpty())
        return;
    const QString memo = r.rows[0].value(1).toString();
    EditNombreCliente->setText(r.rows[0].value(0).toString().trimmed());
    EditHost->setText(ValorClave(QStringLiteral("DireccionFTP"), memo).trimmed());
    EditUsuario->setText(ValorClave(QStringLiteral("CodigoUsuarioFTP"), memo).trimmed());
    // The customer master keeps the password protected; it is read in clear only into the
    // masked edit.
    EditClave->setText(LeerSecretoMemo(memo, QString(), QStringLiteral("ClaveAccesoFTP")));
    m_carpetas.LeerCarpetas(memo);
}

bool TfODETCFTP::Ajustes(TAjustesBuzonFTP& Ajustes)
{
    bool numero = false;
    const int puerto = EditPuerto->text().trimmed().toInt(&numero);
    if (!numero || puerto <= 0 || puerto > 65535) {
        MensajeAviso(QStringLiteral("¡El valor de Puerto es incorrecto! Repita por favor."));
        return false;
    }
    Ajustes = m_carpetas;
    Ajustes.Host = EditHost->text().trimmed();
    Ajustes.Usuario = EditUsuario->text().trimmed();
    Ajustes.Clave = EditClave->text();
    Ajustes.Puerto = puerto;
    Ajustes.CAFile = CAFile;
    return true;
}

void TfODETCFTP::MostrarListado(const QStringList& Lineas)
{
    Memo1->setPlainText(Lineas.join(QLatin1Char('\n')));
}

void TfODETCFTP::pbConectarClick()
{
    Memo1->clear();
    TAjustesBuzonFTP ajustes;
    if (!Ajustes(ajustes))
        return;
    MostrarEstado(QStringLiteral("Conectando..."));
    TResultadoBuzonFTP r;
    {
        TCursorEspera espera;
        r = m_buzon->Descargar(ajustes);
    }
    MostrarListado(r.Listado);
    if (!r.Error.isEmpty()) {
        MostrarEstado(QStringLiteral("Desconectado"));
        MensajeAviso(r.Error);
        return;
    }
    pbVer_ListarMensajesClick();
    MostrarEstado(QStringLiteral("Desconectado"));
}

void TfODETCFTP::pbDesconectarClick()
{
    // No command leaves its connection open: there is nothing left to close.
    MostrarEstado(QStringLiteral("Desconectado"));
}

void TfODETCFTP::pbVer_ListarMensajesClick()
{
    QVector<TRecordValues> filas;
    {
        TCursorEspera espera;
        for (const TMensajeBuzonFTP& m : m_buzon->ListarMensajes(EditCodigoCliente->text().trimmed()))
            filas.append({m.Procesado, m.FechaMensaje1, m.NumeroBuzon, m.NumerosMensaje, m.FormatoMensaje,
                          m.SuProveedorMensaje, m.CodigoCliente, m.NombreCliente, m.ClienteMensaje, m.NombreArchivo,
                          m.FechasMensaje});
    }
    const bool filtrado = Temporal->Filtered();
    Temporal->DisableControls();
    Temporal->Cargar(DefinicionCamposMemoria(kCamposTemporal), filas);
    Temporal->SetFiltered(filtrado);
    Temporal->EnableControls();
    Temporal->First();
    MostrarEstado(QString());
}

QString TfODETCFTP::ValorFila(const char* Campo) const
{
    if (!Temporal->Active() || Temporal->IsEmpty())
        return {};
    return Temporal->FieldByName(QLatin1String(Campo))->AsString();
}

void TfODETCFTP::pbImportar_DELINSDELFORClick()
{
    const QString fichero = ValorFila("NombreArchivo");
    if (fichero.isEmpty() || ValorFila("Procesado") == QLatin1String("SI"))
        return;
    if (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo,
                                                              QStringLiteral("Importación de Mensajes EDI de Pedidos de Cliente")))
        return;
    TfODETIMPE::FicheroMensajeRecibido() = fichero;
    auto* importacion = qobject_cast<TfODETIMPE*>(TRegistroClases::Instance().CrearVentana(QStringLiteral("TfODETIMPE")));
    if (!importacion)
        return;
    importacion->show();
    const QString configuracion = m_buzon->ConfiguracionMensaje(fichero, EditCodigoCliente->text().trimmed());
    if (!configuracion.isEmpty()) {
        importacion->SeleccionarConfiguracion(configuracion);
        importacion->pbAplicar3_TraducirClick();
        importacion->pbImportarClick();
        // Only a message that was stored leaves the incoming folder.
        if (!importacion->MensajeImportado().isEmpty())
            Odette().AsignarEstadoMensajeDELINSDELFOR(fichero);
        pbVer_ListarMensajesClick();
    }
}

TForm* TfODETCFTP::pbAccederA_MensajeClick()
{
    const QString numeros = ValorFila("NumerosMensaje");
    if (numeros.isEmpty() || ValorFila("Procesado") == QLatin1String("NO"))
        return nullptr;
    if (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, QStringLiteral("Mensaje DELINS/DELFOR")))
        return nullptr;
    auto* maestro = qobject_cast<TfMaestro*>(TRegistroClases::Instance().CrearVentana(QStringLiteral("TfODETDELI")));
    if (!maestro)
        return nullptr;
    maestro->show();
    // The framework opens a window's tables as it creates it; one created without it (a
    // batch or a test) is bound to its database by name and opened the framework's way.
    TXOQTable* tabla = maestro->Table1;
    const auto& apertura = InteraccionDatos().AperturaTablaOK;
    if (tabla && !tabla->Active() && apertura) {
        tabla->SetDatabaseName(tabla->DatabaseName());
        apertura(tabla);
    }
    if (!maestro->Table1 || !maestro->Table1->Active() || !maestro->Table1->FindKey({numeros})) {
        maestro->Close();
        return nullptr;
    }
    return maestro;
}

void TfODETCFTP::pbRefrescarClick()
{
    pbVer_ListarMensajesClick();
}

void TfODETCFTP::pbExaminarClick(int Pagina)
{
    TOpenDialog dialogo(this);
    dialogo.Title = QStringLiteral("Subir Archivo al Buzón FTP");
    dialogo.Filter = QStringLiteral("Archivos EDI (*.EDI)|*.EDI|Archivos EDI (*.SND)|*.SND|Archivos de Datos "
                                    "(*.TXT)|*.TXT|Todos los Archivos (*.*)|*.*");
    dialogo.Options |= TOpenOptions(ofPathMustExist) | ofFileMustExist;
    dialogo.InitialDir = QDir::fromNativeSeparators(Odette().Parametro(QLatin1String(kPaginas[Pagina].Parametro)).trimmed());
    if (dialogo.Execute())
        EditFichero[Pagina]->setText(QDir::toNativeSeparators(dialogo.FileName));
}

void TfODETCFTP::pbSubirClick(int Pagina)
{
    Memo1->clear();
    TAjustesBuzonFTP ajustes;
    if (!Ajustes(ajustes))
        return;
    MostrarEstado(QStringLiteral("Conectando..."));
    TResultadoBuzonFTP r;
    {
        TCursorEspera espera;
        r = m_buzon->Subir(ajustes, kPaginas[Pagina].Tipo, EditFichero[Pagina]->text().trimmed());
    }
    MostrarListado(r.Listado);
    MostrarEstado(QStringLiteral("Desconectado"));
    if (!r.Error.isEmpty())
        MensajeAviso(r.Error);
}

void TfODETCFTP::FiltrarRegistros1Click(QObject*)
{
    FiltrarRegistros(static_cast<TDataSet*>(Temporal));
}

void TfODETCFTP::FiltrarRegistrosporValorClick(QObject* Sender)
{
    if (::FiltrarRegistrosporValorClick(Sender, DBGrid1))
        pbVer_ListarMensajesClick();
}

void TfODETCFTP::RestaurarConfiguracionRejilla1Click(QObject*)
{
    if (ModuloDatos)
        ModuloDatos->EliminarConfiguracionGrid(Name(), DBGrid1);
}

void TfODETCFTP::MostrarEstado(const QString& Texto)
{
    MensajeStatusBar(StatusBar1, Texto);
    StatusBar1->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString TfODETCFTP::TextoEstado() const
{
    return StatusBar1->SimpleText();
}
