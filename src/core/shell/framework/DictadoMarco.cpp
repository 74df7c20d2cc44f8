/*
 * Keeps the tint of the control being dictated into, together with the look it had before. One
 * static record holds the marked control and its palette, so there is at most one mark at a time;
 * the target and the toggle are shared the same way, as references others assign.
 */
#include "core/shell/framework/DictadoMarco.h"

#include <QPalette>

namespace
{

struct TMarcaDictado
{
    // Becomes null when the control is destroyed, so removing the mark later touches nothing.
    QPointer<QWidget> Control;
    QPalette Paleta;
    bool PaletaPropia = false;
};

TMarcaDictado& Marca()
{
    static TMarcaDictado m;
    return m;
}

void QuitarMarca()
{
    TMarcaDictado& m = Marca();
    if (QWidget* c = m.Control) {
        // A control that took its palette from its parent goes back to following it.
        c->setPalette(m.PaletaPropia ? m.Paleta : QPalette());
        c->setAttribute(Qt::WA_SetPalette, m.PaletaPropia);
    }
    m.Control = nullptr;
}

} // namespace

QPointer<QWidget>& DictadoControlObjetivo()
{
    static QPointer<QWidget> objetivo;
    return objetivo;
}

void MarcarControlDictado(QWidget* Control, const QString& Modo)
{
    // Runs before the palette is saved: marking the same control twice would otherwise store the
    // tint as its own look.
    QuitarMarca();
    if (Modo != QLatin1String("ON")) {
        DictadoControlObjetivo() = nullptr;
        return;
    }
    if (!Control)
        return;
    TMarcaDictado& m = Marca();
    m.Control = Control;
    m.Paleta = Control->palette();
    m.PaletaPropia = Control->testAttribute(Qt::WA_SetPalette);
    // The program's dictation colour 15461375 (blue, green, red bytes EB EB FF).
    const QColor color(0xFF, 0xEB, 0xEB);
    QPalette p = Control->palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Window, color);
    Control->setPalette(p);
}

std::function<void(QWidget* Control)>& ConmutadorDictado()
{
    static std::function<void(QWidget*)> conmutador;
    return conmutador;
}
