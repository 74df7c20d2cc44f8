#include "core/dialogs/TfListadoSeleccion.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"

#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"

#include <QFormLayout>
#include <QTimer>
#include <QVBoxLayout>

TfListadoSeleccion::TfListadoSeleccion(QWidget* parent, const QString& Nombre, const QString& Titulo)
    : TForm(parent)
{
    SetName(Nombre);
    SetCaption(Titulo);
    SituarAlMostrar = true;
    m_layout = new QVBoxLayout(this);
    m_campos = new QFormLayout;
}

TfListadoSeleccion::~TfListadoSeleccion() { DoDestroy(); }

void TfListadoSeleccion::CrearFormatoImpreso()
{
    EditFormatoImpreso = new TComboBox(this);
    EditFormatoImpreso->SetName(QStringLiteral("EditFormatoImpreso"));
    EditFormatoImpreso->SetStyle(csDropDownList);
    m_campos->addRow(QStringLiteral("Formato del Impreso"), EditFormatoImpreso);
}

void TfListadoSeleccion::Opcion(TCheckBox*& Caja, const char* Nombre, const QString& Texto, bool Marcada)
{
    Caja = new TCheckBox(this, Texto);
    Caja->SetName(QLatin1String(Nombre));
    Caja->SetChecked(Marcada);
    m_campos->addRow(Caja);
}

void TfListadoSeleccion::CargarFormatos(TSqlConnection* Conexion, const QString& TipoDocumento)
{
    if (Conexion) {
        m_codigos = CargarFormatosImpreso(*Conexion, TipoDocumento, EditFormatoImpreso);
        return;
    }
    m_codigos.clear();
    EditFormatoImpreso->SetItemIndex(-1);
}

void TfListadoSeleccion::CargarFormatosPedidos(TSqlConnection& Conexion, const QString& TipoPedido,
                                               const QString& TipoPropio, const QString& TipoPropio2,
                                               const QString& CodigoInicial)
{
    const QString sql = QStringLiteral("SELECT Codigo, Descripcion FROM IMPRESO WHERE TipoDocumento IN (?, ?) ORDER BY ");
    const QVariantList propios{TipoPropio, TipoPropio2};
    TSqlResult r = Conexion.Execute(sql + QStringLiteral("Codigo"),
                                    TipoPedido.isEmpty() ? propios : QVariantList{TipoPedido, TipoPedido});
    if (r.ok && r.rows.isEmpty() && !TipoPedido.isEmpty())
        r = Conexion.Execute(sql + QStringLiteral("Descripcion"), propios);
    QStringList descripciones;
    m_codigos.clear();
    for (const auto& fila : r.rows) {
        m_codigos << fila.value(0).toString();
        descripciones << fila.value(1).toString();
    }
    EditFormatoImpreso->SetItems(descripciones);
    const int elegido = CodigoInicial.isEmpty() ? 0 : m_codigos.indexOf(CodigoInicial);
    EditFormatoImpreso->SetItemIndex(m_codigos.isEmpty() ? -1 : qMax(0, elegido));
}

void TfListadoSeleccion::Completar(bool BarraEstado, bool LiberarAlCerrar)
{
    m_layout->addLayout(m_campos);
    const TPieListado pie = CrearPieListado(this, m_layout, [this] { pbListarClick(); }, [this] { pbSalirClick(); });
    VisualizacionPrevia = pie.VisualizacionPrevia;
    pbListar = pie.pbListar;
    pbSalir = pie.pbSalir;
    if (BarraEstado) {
        StatusBar1 = new TStatusBar(this);
        StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
        StatusBar1->SetSimplePanel(true);
        m_layout->addWidget(StatusBar1);
    }
    OnCloseQuery = [this](QObject*, bool& CanClose) { CanClose = !Listando; };
    if (LiberarAlCerrar)
        OnClose = [this](QObject*, TCloseAction& Action) {
            AlCerrar();
            Action = TCloseAction::caFree;
        };
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
    DoCreate();
}

void TfListadoSeleccion::ListarAlAbrir()
{
    VisualizacionPrevia->SetChecked(false);
    QTimer::singleShot(0, this, [this] {
        pbListarClick();
        Close();
    });
}

QString TfListadoSeleccion::FormatoElegido() const
{
    return m_codigos.value(EditFormatoImpreso->ItemIndex());
}

bool TfListadoSeleccion::DatosCorrectos()
{
    return FormatoImpresoElegido(EditFormatoImpreso, m_codigos);
}

bool TfListadoSeleccion::EnterosValidos(std::initializer_list<std::pair<TEdit*, const char*>> Numeros)
{
    for (const auto& [edit, titulo] : Numeros)
        if (!EsEnteroValido(edit->Text(), QString::fromUtf8(titulo)))
            return false;
    return true;
}

bool TfListadoSeleccion::RangosValidos(std::initializer_list<std::pair<TEdit*, const char*>> Numeros,
                                       TEdit* DesdeFecha, const QString& TituloDesde, TEdit* HastaFecha,
                                       const QString& TituloHasta)
{
    return EnterosValidos(Numeros) && EsFechaValida(DesdeFecha->Text(), TituloDesde) &&
           EsFechaValida(HastaFecha->Text(), TituloHasta);
}

bool TfListadoSeleccion::RangosCorrectos(std::initializer_list<std::pair<TEdit*, const char*>> Numeros,
                                         TEdit* DesdeFecha, const QString& TituloDesde, TEdit* HastaFecha,
                                         const QString& TituloHasta)
{
    const bool formato = TfListadoSeleccion::DatosCorrectos();
    return RangosValidos(Numeros, DesdeFecha, TituloDesde, HastaFecha, TituloHasta) && formato;
}

QDate TfListadoSeleccion::Fecha(const TEdit* Caja)
{
    QDate fecha;
    rutinas::LeerFecha(Caja->Text(), fecha);
    return fecha;
}

void TfListadoSeleccion::pbSalirClick(QObject*) { Close(); }

void TfListadoSeleccion::pbListarClick(QObject*)
{
    if (Listando || !DatosCorrectos())
        return;
    if (StatusBar1) {
        StatusBar1->SetSimpleText(QStringLiteral("Creando informe..."));
        StatusBar1->repaint();
    }
    EjecutarListado(Listando, [this] { Listar(); });
    if (StatusBar1)
        StatusBar1->SetSimpleText({});
}
