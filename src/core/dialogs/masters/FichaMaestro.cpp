/*
 * Turns short field descriptions into data-bound controls laid out on the pages of a record
 * window. Pagina walks the descriptions, Control builds and binds one control for each and files
 * it by field name, and Agregar places it in the page's form layout; Rejilla ends in the same
 * Agregar. FuenteConsulta is read while a look-up is being built, so it has to be set before the
 * page that holds the look-up is made.
 */
#include "core/dialogs/masters/FichaMaestro.h"

#include "core/grid/TXOQDBGrid.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TDBLookupComboBox* ControlConsulta(QWidget* Padre, const QString& Valores,
                                   const std::function<TDataSource*(const QString& Tabla)>& Fuente)
{
    auto* consulta = new TDBLookupComboBox(Padre);
    // "TABLA|Codigo|Nombre" gives the table at 0, the key at 1 and the shown column at 2. value()
    // returns an empty string for a part that is not there, so a short text leaves that property
    // empty.
    const QStringList partes = Valores.split(QLatin1Char('|'));
    consulta->KeyField = partes.value(1);
    consulta->ListField = partes.value(2);
    if (Fuente)
        consulta->SetListSource(Fuente(partes.value(0)));
    return consulta;
}

TTabSheet* TConstructorFicha::Pagina(const QString& Nombre, const QString& Titulo,
                                     std::initializer_list<TCampoFicha> Campos)
{
    auto* hoja = new TTabSheet(m_paginas, Titulo);
    hoja->SetName(Nombre);
    // Agregar casts the page's layout to QFormLayout without checking it, so the layout has to
    // exist, and be of this type, before the first field is added.
    new QFormLayout(hoja);
    for (const TCampoFicha& c : Campos)
        Agregar(hoja, QString::fromUtf8(c.Etiqueta), Control(hoja, c));
    return hoja;
}

void TConstructorFicha::Agregar(TTabSheet* Pagina, const QString& Etiqueta, QWidget* Control)
{
    auto* filas = static_cast<QFormLayout*>(Pagina->layout());
    // Without a label the control spans both columns of the form, which is how Rejilla places its
    // grids.
    if (Etiqueta.isEmpty())
        filas->addRow(Control);
    else
        filas->addRow(Etiqueta, Control);
}

QWidget* TConstructorFicha::Control(TTabSheet* Pagina, const TCampoFicha& c)
{
    QWidget* control = nullptr;
    // A second view of the same object: control serves for the Qt name and the layout, datos for
    // the binding that the control types have in common.
    TDataControl* datos = nullptr;
    switch (c.Tipo) {
    case TTipoCampoFicha::Lista:
    case TTipoCampoFicha::ListaAbierta: {
        auto* combo = new TDBComboBox(Pagina);
        combo->SetStyle(c.Tipo == TTipoCampoFicha::Lista ? csDropDownList : csDropDown);
        // "A|B" gives two items. A null Valores still gives one item, an empty one, because
        // splitting an empty text returns that text.
        combo->SetItems(QString::fromUtf8(c.Valores).split(QLatin1Char('|')));
        datos = combo;
        control = combo;
        break;
    }
    case TTipoCampoFicha::Consulta: {
        auto* consulta = ControlConsulta(Pagina, QString::fromUtf8(c.Valores), FuenteConsulta);
        datos = consulta;
        control = consulta;
        break;
    }
    case TTipoCampoFicha::Memo: {
        auto* memo = new TDBMemo(Pagina);
        datos = memo;
        control = memo;
        break;
    }
    case TTipoCampoFicha::Fecha: {
        auto* fecha = new TDBDateEdit(Pagina);
        datos = fecha;
        control = fecha;
        break;
    }
    // Texto and SoloLectura share the plain edit; the second is told apart after the binding,
    // where it is made read-only.
    default: {
        auto* edit = new TDBEdit(Pagina);
        datos = edit;
        control = edit;
        break;
    }
    }
    const QString campo = QString::fromLatin1(c.Campo);
    control->setObjectName(QStringLiteral("Edit") + campo);
    datos->SetDataSource(m_fuente);
    datos->SetDataField(campo);
    if (c.Tipo == TTipoCampoFicha::SoloLectura)
        datos->SetReadOnly(true);
    // The field is the key, so when the same field is placed twice the later control replaces the
    // earlier one here, though both stay on their pages.
    m_controles.insert(campo, control);
    return control;
}

TXOQDBGrid* TConstructorFicha::Rejilla(TTabSheet* Pagina, const QString& Nombre,
                                       TDataSource* Fuente,
                                       const QList<QPair<QString, QString>>& Columnas)
{
    auto* rejilla = new TXOQDBGrid(Pagina);
    rejilla->setObjectName(Nombre);
    rejilla->setToolTip(QStringLiteral("Pulsar FLECHA ABAJO para agregar registros aquí"));
    for (const auto& [campo, titulo] : Columnas) {
        TColumn* columna = rejilla->Columns.Add();
        columna->FieldName = campo;
        columna->Title.Caption = titulo;
    }
    rejilla->SetDataSource(Fuente);
    Agregar(Pagina, {}, rejilla);
    return rejilla;
}

TPageControl* CabeceraConPaginas(QWidget* Cuerpo, TDataSource* Fuente, TDBEdit*& EditCodigo,
                                 TDBEdit*& EditNombre)
{
    auto* layout = new QVBoxLayout(Cuerpo);
    auto* cabecera = new QHBoxLayout;
    EditCodigo = new TDBEdit(Cuerpo);
    EditCodigo->setObjectName(QStringLiteral("EditCodigo"));
    EditCodigo->SetDataSource(Fuente);
    EditCodigo->SetDataField(QStringLiteral("Codigo"));
    EditNombre = new TDBEdit(Cuerpo);
    auto* nombre = EditNombre;
    nombre->setObjectName(QStringLiteral("EditNombre"));
    nombre->SetDataSource(Fuente);
    nombre->SetDataField(QStringLiteral("Nombre"));
    cabecera->addWidget(new QLabel(QStringLiteral("Código"), Cuerpo));
    cabecera->addWidget(EditCodigo);
    cabecera->addWidget(new QLabel(QStringLiteral("Nombre"), Cuerpo));
    // Stretch 1 gives the name edit the spare width of the row, as it gives the page control the
    // spare height further down.
    cabecera->addWidget(nombre, 1);
    layout->addLayout(cabecera);
    auto* paginas = new TPageControl(Cuerpo);
    paginas->SetName(QStringLiteral("PageControl1"));
    layout->addWidget(paginas, 1);
    return paginas;
}
