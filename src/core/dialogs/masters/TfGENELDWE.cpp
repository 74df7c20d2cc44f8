#include "core/dialogs/masters/TfGENELDWE.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/CreacionBaseDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/PieListado.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "print/TfGENELIMP.h"
#include "platform/ui/Controles.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <memory>

const QString TfGENELDWE::kTipoDocumento = QStringLiteral("Doc.Usuario Web");

namespace
{
// The listing's table of documents, dropped when the run ends.
class TTablaDocumentos
{
public:
    ~TTablaDocumentos()
    {
        if (!m_nombre.isEmpty())
            m_conexion->Execute(QStringLiteral("DROP TABLE ") + m_nombre);
    }
    // Declares the table on the general database; empty when it cannot be had.
    QString Crear(TSqlConnection& General, const QString& Propietario)
    {
        TOpcionesCreacionTabla opciones;
        opciones.ConexionGeneral = &General;
        opciones.Propietario = Propietario;
        QString tabla = QStringLiteral("Temporal");
        const QString declaracion = QStringLiteral(
            "Tabla Temporal\r\n/C/1/CodigoUsuarioWeb/ftString/30/*\r\n"
            "/C/2/ClaveAccesoWeb/ftString/255/\r\n/C/3/Categoria/ftString/20/\r\n"
            "/C/4/Configuracion/ftMemo/10/\r\n/I/1/<Primary>/CodigoUsuarioWeb\r\n");
        if (!CreacionTablaOK(tabla, General, declaracion, -1, opciones))
            return {};
        m_conexion = &General;
        m_nombre = tabla;
        return tabla;
    }

private:
    TSqlConnection* m_conexion = nullptr;
    QString m_nombre;
};

// Runs `trabajo` with the flag set, and clears it however the work ends.
class TBanderaListado
{
public:
    explicit TBanderaListado(bool& Bandera)
        : m_bandera(Bandera)
    {
        m_bandera = true;
    }
    ~TBanderaListado() { m_bandera = false; }

private:
    bool& m_bandera;
};
} // namespace

TfGENELDWE::TfGENELDWE(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fGENELDWE"));
    SetCaption(QStringLiteral("Listado de Documento Confidencial de Usuario Web"));
    resize(472, 169);
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    EditFormatoImpreso = new TComboBox(this);
    EditFormatoImpreso->SetName(QStringLiteral("EditFormatoImpreso"));
    EditFormatoImpreso->SetStyle(csDropDownList);
    campos->addRow(QStringLiteral("Formato del Impreso"), EditFormatoImpreso);
    DesdeUsuarioWeb = new TEdit(this);
    DesdeUsuarioWeb->SetName(QStringLiteral("DesdeUsuarioWeb"));
    HastaUsuarioWeb = new TEdit(this);
    HastaUsuarioWeb->SetName(QStringLiteral("HastaUsuarioWeb"));
    // The whole width of a user code: a prefix and an owner's code.
    DesdeUsuarioWeb->setMaxLength(30);
    HastaUsuarioWeb->setMaxLength(30);
    auto* rango = new QHBoxLayout;
    rango->addWidget(DesdeUsuarioWeb);
    rango->addWidget(new QLabel(QStringLiteral("Hasta"), this));
    rango->addWidget(HastaUsuarioWeb);
    campos->addRow(QStringLiteral("Desde Código Usuario Web"), rango);
    layout->addLayout(campos);
    const TPieListado pie = CrearPieListado(this, layout, [this] { pbListarClick(); }, [this] { pbSalirClick(); });
    VisualizacionPrevia = pie.VisualizacionPrevia;
    pbListar = pie.pbListar;
    pbSalir = pie.pbSalir;
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
    StatusBar1 = new TStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->SetSimplePanel(true);
    layout->addWidget(StatusBar1);

    OnCloseQuery = [this](QObject*, bool& CanClose) { CanClose = !Listando; };
    CargarFormatos();
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
    DoCreate();
}

void TfGENELDWE::CargarFormatos()
{
    m_codigos.clear();
    QStringList descripciones;
    if (fGENEINIC && fGENEINIC->Database) {
        const TSqlResult r = fGENEINIC->Database->Conexion().Execute(
            QStringLiteral("SELECT Codigo, Descripcion FROM IMPRESO WHERE TipoDocumento = ? "
                           "ORDER BY TipoDocumento, Codigo"),
            {kTipoDocumento});
        for (const QVariantList& fila : r.rows) {
            m_codigos << fila.value(0).toString();
            descripciones << fila.value(1).toString();
        }
    }
    EditFormatoImpreso->SetItems(descripciones);
    EditFormatoImpreso->SetItemIndex(m_codigos.isEmpty() ? -1 : 0);
}

void TfGENELDWE::pbSalirClick(QObject*)
{
    Close();
}

void TfGENELDWE::pbListarClick(QObject*)
{
    if (Listando)
        return;
    const int formato = EditFormatoImpreso->ItemIndex();
    if (formato < 0 || formato >= m_codigos.size()) {
        MensajeAviso(QStringLiteral("¡Debe definir el Formato del Impreso"));
        return;
    }
    TBanderaListado bandera(Listando);
    StatusBar1->SetSimpleText(QStringLiteral("Creando informe..."));
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PrevisualizarImpreso = VisualizacionPrevia->isChecked();
    CodigoImpresoSeleccionado = m_codigos.at(formato);
    try {
        Listar();
    } catch (const std::exception& e) {
        MensajeAviso(QString::fromUtf8(e.what()));
    }
    QApplication::restoreOverrideCursor();
    StatusBar1->SetSimpleText(QString());
}

void TfGENELDWE::Listar()
{
    m_listados = 0;
    if (!fGENEINIC || !fGENEINIC->Database || !fGENEINIC->DatabaseGeneral)
        return;
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    TTablaDocumentos tabla;
    const QString nombre = tabla.Crear(general, Name());
    if (nombre.isEmpty())
        return;
    const TSqlResult usuarios = fGENEINIC->Database->Conexion().Execute(
        QStringLiteral("SELECT CodigoUsuarioWeb, ClaveAccesoWeb, Categoria, Configuracion FROM "
                       "WEBUSER WHERE CodigoUsuarioWeb >= ? AND CodigoUsuarioWeb <= ? "
                       "ORDER BY CodigoUsuarioWeb"),
        {DesdeUsuarioWeb->Text(), HastaUsuarioWeb->Text()});
    if (!usuarios.ok) {
        MensajeAviso(usuarios.error);
        return;
    }
    // A user whose row cannot be written is left out of the document.
    for (const QVariantList& fila : usuarios.rows)
        m_listados += general
                          .Execute(QStringLiteral("INSERT INTO ") + nombre +
                                       QStringLiteral(" (CodigoUsuarioWeb, ClaveAccesoWeb, "
                                                      "Categoria, Configuracion) VALUES (?, ?, ?, ?)"),
                                   fila)
                          .ok;
    auto motor = std::make_unique<TfGENELIMP>();
    motor->ImpresoraIncondicional = ImpresoraIncondicional;
    motor->Temporal->SetDatabaseName(fGENEINIC->DatabaseGeneral->DatabaseName());
    motor->Temporal->SetTableName(nombre);
    motor->ImprimirDocumento();
    motor->Temporal->Close();
}
