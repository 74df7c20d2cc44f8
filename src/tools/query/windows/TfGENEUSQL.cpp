#include "tools/query/windows/TfGENEUSQL.h"

#include "tools/query/windows/RejillaResultado.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"

#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

TfGENEUSQL::TfGENEUSQL(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fGENEUSQL"));
    auto* layout = new QVBoxLayout(this);
    auto* barra = new TPanel(this);
    barra->SetName(QStringLiteral("PanelBotones"));
    barra->setFixedHeight(32);
    layout->addWidget(barra);
    pbSalir = new TButton(barra, QStringLiteral("&Salir"));
    pbSalir->SetName(QStringLiteral("pbSalir"));
    FijarAlign(pbSalir, alLeft);
    PanelParametros = new TPanel(this);
    PanelParametros->SetName(QStringLiteral("PanelParametros"));
    PanelParametros->setVisible(false);
    layout->addWidget(PanelParametros);
    lbTitulo = new TLabel(PanelParametros);
    lbTitulo->SetCaption(QStringLiteral("Introduzca los valores para la consulta"));
    lbTitulo->setGeometry(8, 2, 400, 16);
    PanelInterior = new TPanel(PanelParametros);
    PanelInterior->SetName(QStringLiteral("PanelInterior"));
    pbAplicar = new TButton(PanelInterior, QStringLiteral("Aplicar"));
    pbAplicar->SetName(QStringLiteral("pbAplicar"));
    Rejilla = new QTableWidget(this);
    Rejilla->setObjectName(QStringLiteral("Rejilla"));
    Rejilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(Rejilla, 1);
    connect(pbSalir, &QPushButton::clicked, this, [this] { close(); });
    connect(pbAplicar, &QPushButton::clicked, this, [this] { EjecutarConsulta(); });
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    TSesionDatos* s = SesionDatos();
    m_consultas = std::make_unique<TMDConsultas>(ModuloDatos, s ? s->Database : nullptr,
                                                 s ? s->DatabaseGeneral : nullptr);
}

TfGENEUSQL::~TfGENEUSQL() = default;

void TfGENEUSQL::EjecutarConsultaSQL(const QString& Descripcion)
{
    SetCaption(Descripcion);
    TSesionDatos* s = SesionDatos();
    if (!ModuloDatos || !s || !s->Database)
        return;
    const QString clave = m_consultas->GetClaveConsultaSQL(Descripcion, ConfiguracionInicio().IdiomaInicio);
    if (!m_consultas->LeerConsulta(clave, SentenciaSQL, Instrucciones))
        return;
    // The same rule as the menu and the console, checked when it runs.
    if (!m_consultas->PuedeUsarConsulta(clave, CodigoUsuarioActivo)) {
        MensajeAviso(QStringLiteral("¡Vd. no tiene acceso a la consulta!"));
        SentenciaSQL.clear();
        return;
    }
    m_variables = m_consultas->Variables(SentenciaSQL);
    EsConsultaInteractiva = !m_variables.isEmpty();
    if (EsConsultaInteractiva) {
        EjecutarConsultaInteractiva();
        return;
    }
    const QString error = EjecutarConsulta();
    if (!error.isEmpty() || Resultado.columns.isEmpty())
        QTimer::singleShot(0, this, [this] { close(); });
}

void TfGENEUSQL::EjecutarConsultaInteractiva()
{
    int visibles = 0;
    for (int q = 0; q < m_variables.size(); ++q) {
        const auto& v = m_variables[q];
        auto* etiqueta = new TLabel(PanelInterior);
        etiqueta->SetCaption(SepararPalabras(v.base.isEmpty() ? v.nombre : v.base));
        auto* edit = new TEdit(PanelInterior);
        edit->SetName(v.nombre);
        const QString defecto = v.defecto == QLatin1String("DiaActual")
                                    ? Reloj::Hoy().toString(QStringLiteral("dd/MM/yyyy"))
                                    : v.defecto;
        edit->setText(defecto);
        lbParametros << etiqueta;
        edParametros << edit;
        if (!v.base.isEmpty()) {
            etiqueta->setVisible(false);
            edit->setVisible(false);
            edit->setFocusPolicy(Qt::NoFocus);
            continue;
        }
        const int izquierda = visibles % 2 == 0 ? 1 : 249;
        const int arriba = 1 + 24 * (visibles / 2) + 4;
        etiqueta->setGeometry(izquierda, arriba, 100, 13);
        edit->setGeometry(izquierda + 104, arriba - 4, 140, 21);
        pbAplicar->setGeometry(izquierda + 104 + 140 + 4, arriba - 4, 60, 21);
        ++visibles;
    }
    const auto panel = TMDConsultas::PanelPeticiones(visibles);
    PanelInterior->setGeometry(8, 24, panel.ancho, panel.alto);
    PanelParametros->setFixedHeight(panel.alto + 30);
    PanelParametros->setVisible(true);
    const bool consulta = SentenciaSQL.simplified().toUpper().startsWith(QLatin1String("SELECT")) ||
                          SentenciaSQL.simplified().toUpper().startsWith(QLatin1String("WITH"));
    if (!consulta) {
        lbTitulo->SetCaption(QStringLiteral("Introduzca los datos para realizar el proceso"));
        Rejilla->setVisible(false);
    }
    for (TEdit* e : edParametros)
        if (e->isVisible() || !isVisible()) {
            e->setFocus();
            break;
        }
}

bool TfGENEUSQL::ValidarParametros()
{
    bool bien = true;
    for (int i = 0; i < m_variables.size(); ++i) {
        const auto& v = m_variables[i];
        if (!v.base.isEmpty())
            if (auto* original = findChild<TEdit*>(v.base))
                edParametros[i]->setText(original->text());
        const QString error = TMDConsultas::ErrorValor(v.tipo, edParametros[i]->text(), lbParametros[i]->Caption());
        if (!error.isEmpty()) {
            MensajeAviso(error);
            bien = false;
        }
    }
    return bien;
}

QString TfGENEUSQL::EjecutarConsulta()
{
    if (SentenciaSQL.isEmpty())
        return {};
    if (EsConsultaInteractiva && !ValidarParametros())
        return {};
    QVariantList valores;
    for (int i = 0; i < m_variables.size(); ++i)
        valores << TMDConsultas::ValorTipado(m_variables[i].tipo, edParametros[i]->text());
    // A statement that is no query is a process: it runs only once the user confirms it.
    const auto e = m_consultas->Ejecutar(SentenciaSQL, valores, true, &TMDConsultas::ConfirmarModificacion);
    if (!e.mensaje.isEmpty()) {
        MensajeAviso(e.mensaje);
        return {};
    }
    if (e.rechazada)
        return {};
    if (!e.ejecutada) {
        MensajeAviso(e.lectura.resultado.error);
        return QStringLiteral("Error: No ha sido posible realizar la consulta SQL");
    }
    EsPrimeraConsulta = false;
    if (e.cambio) {
        Resultado = TSqlResult();
        MensajeInformacion(QStringLiteral("El proceso ha finalizado correctamente"));
        if (EsConsultaInteractiva)
            QTimer::singleShot(0, this, [this] { close(); });
        return {};
    }
    Resultado = e.lectura.resultado;
    MostrarResultado();
    return {};
}

void TfGENEUSQL::MostrarResultado()
{
    MostrarResultadoEnRejilla(Rejilla, Resultado);
}
