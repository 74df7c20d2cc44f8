/*
 * Runs two list dialogs from a Name=Value text and places their windows. Both functions first
 * store the requested size in static members of the window class, then construct the window, fill
 * it and show it modally. Results are taken from the window only after it closes with mrOk.
 * ColocarDialogoLista holds the shared sizing and centring.
 */
#include "core/dialogs/DialogosListas.h"

#include "core/dialogs/DialogosComunes.h"
#include "core/dialogs/TfGENEBOPC.h"
#include "core/dialogs/TfGENEXLIS.h"
#include "core/shell/framework/AspectoForm.h"
#include "platform/ui/Controles.h"

#include <QListWidget>

namespace
{
constexpr int kMargenAlto = 20;
} // namespace

void LeerTamanoDialogo(const QString& Formato, int& Ancho, int& Alto)
{
    // A missing part also leaves its value: "800" changes the width and keeps the height, and an
    // empty text changes nothing.
    const QStringList partes = Formato.split(QLatin1Char(','));
    int* destinos[] = {&Ancho, &Alto};
    for (int i = 0; i < 2 && i < partes.size(); ++i) {
        bool ok = false;
        const int valor = partes[i].trimmed().toInt(&ok);
        if (ok)
            *destinos[i] = valor;
    }
}

void ColocarDialogoLista(QWidget* Dialogo, int Ancho, int Alto, int AnchoDefecto, int AltoDefecto)
{
    const bool recordado = Ancho != 0 || Alto != 0;
    // A remembered size missing one of its values keeps the default for it rather than
    // collapsing the window.
    Dialogo->resize(recordado && Ancho > 0 ? Ancho : AnchoDefecto,
                    recordado && Alto > 0 ? Alto : AltoDefecto);
    EscalaFormulario(Dialogo);
    QWidget* principal = EntornoVentanas().VentanaPrincipal;
    // Without a main window the dialog is still sized and scaled, but stays where it is.
    if (!principal)
        return;
    // The limit must be positive to count; otherwise a main window lower than the margin would
    // shrink the dialog to nothing.
    const int limite = principal->height() - ScaleValue(kMargenAlto);
    if (Dialogo->height() > limite && limite > 0)
        Dialogo->resize(Dialogo->width(), limite);
    // Read after the last resize, so the centring uses the final size.
    QRect r = Dialogo->geometry();
    r.moveCenter(principal->geometry().center());
    r.moveLeft(r.left() + EntornoVentanas().AnchoMenuLateral);
    Dialogo->setGeometry(r);
}

bool IntercambiarListas(const QString& Parametros, QStringList& ListaA, QStringList& ListaB)
{
    LeerTamanoDialogo(ValorParametro(QStringLiteral("Formato"), Parametros), TfGENEXLIS::Ancho,
                      TfGENEXLIS::Alto);
    TfGENEXLIS ventana;
    // A missing or empty title is skipped, which leaves the window's own caption in place.
    auto asignar = [&Parametros](const QString& clave, auto asignacion) {
        const QString valor = ValorParametro(clave, Parametros);
        if (!valor.isEmpty())
            asignacion(valor);
    };
    asignar(QStringLiteral("Titulo"), [&](const QString& v) { ventana.SetCaption(v); });
    asignar(QStringLiteral("TituloListaA"),
            [&](const QString& v) { ventana.TituloListaA->SetCaption(v); });
    asignar(QStringLiteral("TituloListaB"),
            [&](const QString& v) { ventana.TituloListaB->SetCaption(v); });
    TfGENEXLIS::Rellenar(ventana.ListaA, ListaA);
    TfGENEXLIS::Rellenar(ventana.ListaB, ListaB);
    // The caller's lists are written only past this point, so leaving the window in another way
    // keeps them intact.
    if (ventana.ShowModal() != mrOk)
        return false;
    ListaA = TfGENEXLIS::Lineas(ventana.ListaA);
    ListaB = TfGENEXLIS::Lineas(ventana.ListaB);
    return true;
}

QString BuscarYSeleccionarOpcion(const QString& Parametros, const QStringList& Lista)
{
    LeerTamanoDialogo(ValorParametro(QStringLiteral("Formato"), Parametros), TfGENEBOPC::Ancho,
                      TfGENEBOPC::Alto);
    TfGENEBOPC ventana;
    ventana.SetCaption(ValorParametro(QStringLiteral("Titulo"), Parametros));
    // Has to be set before ShowModal, since the window gets its options from nowhere else here.
    ventana.ListaInicial = Lista;
    return ventana.ShowModal() == mrOk ? ventana.Resultado : QString();
}
