/*
 * Shows a given HTML text in a dialog with a size and one closing button. TVisorHTML builds the
 * window and hands the text to its TNavegadorHTML, whose loadResource answers requests for further
 * content with an empty value unless they name the single permitted file.
 */
#include "core/shell/framework/InformeValidacion.h"

#include <QDialogButtonBox>
#include <QRegularExpression>
#include <QVBoxLayout>

TNavegadorHTML::TNavegadorHTML(QWidget* parent)
    : QTextBrowser(parent)
{
    setOpenExternalLinks(false);
    setOpenLinks(false);
    setReadOnly(true);
}

QVariant TNavegadorHTML::loadResource(int type, const QUrl& name)
{
    // Only the page we wrote ourselves; images, style sheets and any other address stay
    // unloaded whatever the text asks for.
    if (type == QTextDocument::HtmlResource && !FArchivoPermitido.isEmpty() && name.isLocalFile() &&
        name.toLocalFile() == FArchivoPermitido)
        return QTextBrowser::loadResource(type, name);
    // An empty variant is the refusal: the page is laid out without that resource.
    return {};
}

TVisorHTML::TVisorHTML(const QString& Titulo, const QString& Html, const QString& Opciones,
                       QWidget* parent)
    : QDialog(parent)
    , FNavegador(new TNavegadorHTML(this))
{
    setObjectName(QStringLiteral("fVisorHTML"));
    setWindowTitle(Titulo);
    FNavegador->setObjectName(QStringLiteral("Navegador"));
    FNavegador->setHtml(Html);
    auto* botones = new QDialogButtonBox(this);
    botones->addButton(QStringLiteral("&Cerrar"), QDialogButtonBox::RejectRole);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(FNavegador);
    capa->addWidget(botones);
    int ancho = 640, alto = 480;
    // "Formato=800,600" gives 800 by 600; a text without two comma-separated numbers keeps the
    // default size.
    static const QRegularExpression formato(QStringLiteral("Formato=(\\d+),(\\d+)"));
    const auto m = formato.match(Opciones);
    if (m.hasMatch()) {
        ancho = m.captured(1).toInt();
        alto = m.captured(2).toInt();
    }
    resize(ancho, alto);
}
