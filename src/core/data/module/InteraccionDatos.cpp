/*
 * Holds the hooks through which data code reaches the windows, and wraps them so that callers need
 * not test whether one is set. Each accessor returns a reference to a single function-local
 * static, so an assignment through it is seen by the whole program. The wrappers look their hook
 * up at each call, so hooks may be installed after start-up.
 */
#include "core/data/module/InteraccionDatos.h"

#include "core/data/routines/TextosHTML.h"

TInteraccionDatos& InteraccionDatos()
{
    static TInteraccionDatos interaccion;
    return interaccion;
}

int EscalarTamanoDatos(int Valor)
{
    const auto& escalar = InteraccionDatos().EscalarTamano;
    return escalar ? escalar(Valor) : Valor;
}

int MejorarColorDatos(int Color)
{
    const auto& mejorar = InteraccionDatos().MejorarColor;
    return mejorar ? mejorar(Color) : Color;
}

std::function<void(const QString&, const QString&, const QString&)>& VisorDetalleHTML()
{
    static std::function<void(const QString&, const QString&, const QString&)> visor;
    return visor;
}

QStringList& InformesSinVentana()
{
    static QStringList informes;
    return informes;
}

void VerDetalleListaErrores(const QString& ListaErrores, const QString& Titulo)
{
    const auto& fuente = InteraccionDatos().FuenteInterfaz;
    const QString html = HtmlInformeValidacion(ListaErrores, Titulo, fuente ? fuente() : QString());
    const QString opciones = QStringLiteral("Interprete=HTML\r\nFormato=640,480");
    // A viewer set by a caller or test takes precedence over the framework's VisorHTML.
    if (VisorDetalleHTML()) {
        VisorDetalleHTML()(Titulo, html, opciones);
        return;
    }
    if (html.isEmpty())
        return;
    if (const auto& visor = InteraccionDatos().VisorHTML)
        visor(Titulo, html, opciones);
    else
        InformesSinVentana() << HtmlToText(html);
}

TEsperaDatos::TEsperaDatos(TForma Forma)
{
    const TInteraccionDatos& i = InteraccionDatos();
    const auto& iniciar = Forma == Flecha ? i.IniciarFlecha : i.IniciarEspera;
    // Both hooks are required: starting without TerminarEspera would leave the cursor changed for
    // good.
    m_activa = iniciar && i.TerminarEspera;
    if (m_activa)
        iniciar();
}

TEsperaDatos::~TEsperaDatos()
{
    // Calls the hook as it is now, not as it was at construction, so TerminarEspera must stay
    // installed while an object is alive.
    if (m_activa)
        InteraccionDatos().TerminarEspera();
}

TProgresoDatos::TProgresoDatos(const QString& Titulo, const QString& Texto)
    : m_titulo(Titulo)
{
    Enviar(QStringLiteral("ON"), Texto);
}

TProgresoDatos::~TProgresoDatos() { Enviar(QStringLiteral("OFF"), {}); }

void TProgresoDatos::Texto(const QString& Texto) { Enviar(QString(), Texto); }

// The title goes with every message, including "OFF", and an empty Funcion means a change of text
// only.
void TProgresoDatos::Enviar(const QString& Funcion, const QString& Texto)
{
    if (const auto& progreso = InteraccionDatos().MensajeProgreso)
        progreso(Funcion, m_titulo, Texto);
}

TRegistroIncidencia& RegistroIncidencia()
{
    static TRegistroIncidencia registro;
    return registro;
}

void EstablecerRegistroIncidencia(TRegistroIncidencia registro)
{
    // Replaces the previous sink, as only one is held.
    RegistroIncidencia() = std::move(registro);
}
