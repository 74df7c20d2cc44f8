/*
 * Supplies the small tools the generic dialogs are built from: splitting and joining CR LF texts,
 * reading Name=Value lines, remembering a window's place, and making buttons. ValorParametro rests
 * on LineasTexto, NombreLinea and ValorLinea, so parameter texts follow the same line rules as
 * data texts.
 */
#include "core/dialogs/DialogosComunes.h"

#include "core/dialogs/BusquedaRegistros.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/AspectoForm.h"
#include "platform/ui/Controles.h"

#include <QHBoxLayout>
#include <QWidget>

QStringList LineasTexto(const QString& Texto)
{
    QString normalizado = Texto;
    normalizado.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lineas = normalizado.split(QLatin1Char('\n'));
    // Just one empty line is dropped: a text ending in two line breaks keeps an empty last line,
    // and an empty text gives no lines.
    if (!lineas.isEmpty() && lineas.constLast().isEmpty())
        lineas.removeLast();
    return lineas;
}

QString TextoLineas(const QStringList& Lineas)
{
    QString texto;
    for (const QString& linea : Lineas)
        texto += linea + QLatin1String("\r\n");
    return texto;
}

QString UnirLineas(const QStringList& Lineas)
{
    return Lineas.join(QLatin1String("\r\n"));
}

QString NombreLinea(const QString& Linea)
{
    // The first "=" divides the line, so "Titulo=a=b" has the name "Titulo" and, in ValorLinea,
    // the value "a=b".
    const int igual = Linea.indexOf(QLatin1Char('='));
    return igual < 0 ? Linea : Linea.left(igual);
}

QString ValorLinea(const QString& Linea)
{
    const int igual = Linea.indexOf(QLatin1Char('='));
    return igual < 0 ? QString() : Linea.mid(igual + 1);
}

QString ValorParametro(const QString& Nombre, const QString& Texto)
{
    for (const QString& linea : LineasTexto(Texto)) {
        // The test for "=" is needed because NombreLinea gives back the whole line when there is
        // none, and a bare "Titulo" would match with an empty value.
        if (linea.contains(QLatin1Char('=')) &&
            NombreLinea(linea).compare(Nombre, Qt::CaseInsensitive) == 0)
            return ValorLinea(linea);
    }
    return {};
}

void TFormatoVentana::Leer(const QString& Texto, bool Estricto)
{
    QString texto = Texto.trimmed();
    if (Estricto && texto.endsWith(QLatin1Char(';')))
        texto.chop(1);
    const QStringList partes = texto.split(QLatin1Char(','));
    int* valores[4] = {&Left, &Top, &Width, &Height};
    // "10,,300" read strictly gives 10, 0, 300, 0; read otherwise it sets left and width and keeps
    // the former top and height.
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int n = i < partes.size() ? partes.at(i).trimmed().toInt(&ok) : 0;
        if (ok)
            *valores[i] = n;
        else if (Estricto)
            *valores[i] = 0;
    }
}

void TFormatoVentana::Aplicar(QWidget* Ventana, bool Escalar) const
{
    auto escala = [Escalar](int v) { return Escalar ? ScaleValue(v) : v; };
    // Starting from the present geometry lets a 0 keep its value. The move calls shift the
    // rectangle without changing its size, which setLeft or setTop would do.
    QRect r = Ventana->geometry();
    if (Left != 0)
        r.moveLeft(escala(Left));
    if (Top != 0)
        r.moveTop(escala(Top));
    if (Width != 0)
        r.setWidth(escala(Width));
    if (Height != 0)
        r.setHeight(escala(Height));
    Ventana->setGeometry(r);
}

void TFormatoVentana::Guardar(const QWidget* Ventana, bool Desescalar)
{
    // Desescalar pairs with Escalar in Aplicar: using one without the other would change the
    // window's size at each use on a scaled interface.
    auto base = [Desescalar](int v) { return Desescalar ? UnscaleValue(v) : v; };
    const QRect r = Ventana->geometry();
    Left = base(r.left());
    Top = base(r.top());
    Width = base(r.width());
    Height = base(r.height());
}

QString BuscarRegistroTabla(const QString& Tabla, int IndiceBusqueda)
{
    if (Tabla.isEmpty())
        return {};
    if (ModuloDatos && ModuloDatos->BusquedaTexto)
        return ExtraerElemento(0, ModuloDatos->BusquedaTexto(Tabla), QStringLiteral("\r\n"));
    // A cancelled search holds no list, so value(0) is a null variant and the answer an empty
    // text.
    return BuscarRegistro(Tabla, IndiceBusqueda).toList().value(0).toString();
}

TBitBtn* NuevoBoton(QWidget* Padre, const QString& Nombre, const QString& Texto, const QString& Ayuda)
{
    auto* boton = new TBitBtn(Padre, Texto);
    boton->SetName(Nombre);
    boton->setToolTip(Ayuda);
    return boton;
}

TBitBtn* BotonCentrado(TPanel* Panel, const QString& Nombre, const QString& Texto,
                       int ModalResult)
{
    auto* boton = new TBitBtn(Panel, Texto);
    boton->SetName(Nombre);
    boton->ModalResult = ModalResult;
    auto* fila = new QHBoxLayout;
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addStretch();
    fila->addWidget(boton);
    fila->addStretch();
    // A widget does not accept a second layout, so the panel's present one goes first; deleting a
    // null layout does nothing.
    delete Panel->layout();
    Panel->setLayout(fila);
    return boton;
}
