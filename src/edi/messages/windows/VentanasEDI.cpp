/*
 * Helpers that the EDI import windows call to build, wire and run themselves. A customer code
 * reaches its box typed, by double click or by F2; the two shortcuts share one search and put the
 * first value of the chosen row in the box, and the lookup then turns the box's text into name and
 * tax id with one query. The rest makes buttons, the status bar and listing windows.
 */
#include "edi/messages/windows/VentanasEDI.h"

#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogoMensajes.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPushButton>

#include <QEvent>

namespace
{
// Watches the code box for the double click that opens the customers' search.
class TBusquedaClienteEDI : public QObject
{
public:
    // The box is also the parent, so Qt deletes the filter together with the box it watches and
    // m_codigo cannot outlive it.
    TBusquedaClienteEDI(QLineEdit* Codigo, std::function<void()> Salida)
        : QObject(Codigo), m_codigo(Codigo), m_salida(std::move(Salida))
    {
    }

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override
    {
        if (Objeto != m_codigo || Evento->type() != QEvent::MouseButtonDblClick)
            return QObject::eventFilter(Objeto, Evento);
        const QVariantList elegido = BuscarRegistro(QStringLiteral("CLIENTE"), 0).toList();
        if (!elegido.isEmpty()) {
            m_codigo->setText(elegido.constFirst().toString());
            // setText does not emit editingFinished, so the callback is run by hand; without it
            // the name shown would stay that of the earlier code.
            m_salida();
        }
        // The double click is consumed even when nothing was chosen, so the box does not also
        // select the word under the mouse.
        return true;
    }

private:
    QLineEdit* m_codigo;
    std::function<void()> m_salida;
};
} // namespace

void EnlazarClienteEDI(QLineEdit* Codigo, std::function<void()> Salida)
{
    // connect takes its own copy of Salida; it has to come before the move below, which leaves
    // Salida unusable.
    QObject::connect(Codigo, &QLineEdit::editingFinished, Codigo, Salida);
    Codigo->installEventFilter(new TBusquedaClienteEDI(Codigo, std::move(Salida)));
}

TForm* AbrirListadoMensajes(const QString& Clase, const QString& Programa)
{
    if (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, Programa))
        return nullptr;
    TForm* listado = TRegistroClases::Instance().CrearVentana(Clase, nullptr);
    if (listado)
        listado->show();
    return listado;
}

void InstalarTeclasClienteEDI(TForm* Ventana, const QList<QLineEdit*>& Cajas)
{
    Ventana->KeyPreview = true;
    Ventana->OnKeyDown = [Cajas](QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {
        auto* caja = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (Key == Qt::Key_F2 && caja && Cajas.contains(caja)) {
            // A zero key marks the press as handled, so F2 goes no further.
            Key = 0;
            const QVariantList elegido = BuscarRegistro(QStringLiteral("CLIENTE"), 0).toList();
            if (!elegido.isEmpty())
                caja->setText(elegido.constFirst().toString());
        } else if (fGENEINIC && fGENEINIC->TeclasEstandar) {
            fGENEINIC->TeclasEstandar->FormKeyDownStandard(Sender, Key, Shift);
        }
    };
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(Ventana);
}

void MostrarEstadoEDI(TStatusBar* Barra, const QString& Texto)
{
    MensajeStatusBar(Barra, Texto);
    Barra->repaint();
    // Paints and timers get their turn, but clicks and keys are held back, so the user cannot
    // start a second action in the middle of the run.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QPushButton* BotonEDI(QWidget* Ventana, QBoxLayout* Fila, const char* Nombre, const QString& Texto, const QString& Ayuda)
{
    auto* b = new QPushButton(Texto, Ventana);
    b->setObjectName(QLatin1String(Nombre));
    b->setToolTip(Ayuda);
    Fila->addWidget(b);
    return b;
}

TStatusBar* BarraEstadoEDI(QWidget* Ventana, QBoxLayout* Pie)
{
    auto* barra = new TStatusBar(Ventana);
    barra->setObjectName(QStringLiteral("StatusBar1"));
    barra->SetSimplePanel(true);
    Pie->addWidget(barra);
    return barra;
}

bool MostrarClienteEDI(TMDOdette& Odette, const QLineEdit* Codigo, QLineEdit* Nombre, QLineEdit* CIF, int* Encontrado)
{
    bool numero = false;
    // Spaces around are ignored and the whole text must be a number: " 0042 " looks for customer
    // 42, while "12a" or an empty box returns false without a query.
    const int codigo = Codigo->text().trimmed().toInt(&numero);
    if (!numero)
        return false;
    const TSqlResult r =
        Odette.Conexion().Execute(QStringLiteral("SELECT Nombre, CIF FROM CLIENTE WHERE Codigo = ?"), {codigo});
    if (!r.ok || r.rows.isEmpty())
        return false;
    Nombre->setText(r.rows[0].value(0).toString().trimmed());
    CIF->setText(r.rows[0].value(1).toString().trimmed());
    // Written only once a customer is found, so after a false return the caller still has its
    // earlier code.
    if (Encontrado)
        *Encontrado = codigo;
    return true;
}
