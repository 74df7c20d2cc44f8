/*
 * Builds article tree views, their label texts and their printed copy, and drives the look-up
 * combos in the header above them. A list starts in CrearLista as a closed query with its data
 * source, is shown by a TComboArbol, and is read in AbrirLista. The combo and the two functions
 * that read the current article share that query's cursor: SeguirListaArticulos moves it to the
 * combo's key, and ArticuloActualLista reads whatever row it stands on.
 */
#include "production/masters/windows/ArbolesComponentes.h"

#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/AspectoForm.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/dataset/ADOQuery.h"
#include "platform/db/dataset/DataSource.h"
#include "production/masters/windows/RejillasConsulta.h"
#include "stock/ArbolEstructura.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QFontDatabase>
#include <QHeaderView>
#include <QTreeView>
#include <QTreeWidget>

// Repeated codes are dropped first, so an article used in many places of a tree is asked for once.
// The map's keys are spelled as ARTICULO returns them, and a code without a row there has no
// entry, so callers must expect a miss.
QHash<QString, TDatosEtiqueta> DatosEtiquetas(TSqlConnection& Conexion, const QStringList& Codigos)
{
    QHash<QString, TDatosEtiqueta> datos;
    QStringList unicos;
    for (const QString& c : Codigos)
        if (!unicos.contains(c))
            unicos << c;
    for (const QVariantList& trozo : TrozosLista(unicos)) {
        const TSqlResult r = Conexion.Execute(
            QStringLiteral("SELECT Codigo, Descripcion, Version, UnidadMedida FROM ARTICULO WHERE Codigo IN (") +
                MarcadoresLista(int(trozo.size())) + QLatin1Char(')'),
            trozo);
        for (const QVariantList& f : r.rows)
            datos.insert(f.value(0).toString(),
                         {f.value(1).toString(), f.value(2).toString(), f.value(3).toString()});
    }
    return datos;
}

// The widths are minimums and nothing is cut: "2" and "UN" give five blanks, "  2" and "UN ",
// while a quantity such as "12,5" takes four places and pushes the unit one to the right.
QString ColumnasCantidad(const QString& Cantidad, const QString& Unidad)
{
    return QStringLiteral("     ") + QStringLiteral("%1").arg(Cantidad, 3) + QStringLiteral("%1").arg(Unidad, -3);
}

// Fifteen digits hide the residue of binary sums: 0.1 + 0.2 reads "0,3", and 2.0 reads "2". The
// 'g' format turns to an exponent from 1e15 upwards and below 0.0001.
QString TextoCantidad(double Cantidad)
{
    return QString::number(Cantidad, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QTreeView* CrearVistaArbol(QWidget* Padre)
{
    auto* vista = new QTreeView(Padre);
    vista->setObjectName(QStringLiteral("Outline1"));
    vista->setHeaderHidden(true);
    vista->setRootIsDecorated(true);
    vista->setUniformRowHeights(true);
    // The quantity and unit columns are aligned with blanks, so they line up only in a fixed-pitch
    // font.
    vista->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vista->setContextMenuPolicy(Qt::CustomContextMenu);
    return vista;
}

void ImprimirArbol(const TArbolEstructura& Arbol, const QString& Titulo)
{
    if (!ModuloDatos)
        return;
    QTreeWidget arbol;
    // Items are numbered from 1, so slot 0 stays null. An item whose parent number finds no entry
    // becomes a top-level one, which also means a parent must be numbered before its children.
    QVector<QTreeWidgetItem*> items(Arbol.Count() + 1, nullptr);
    for (int i = 1; i <= Arbol.Count(); ++i) {
        QTreeWidgetItem* padre = items.value(Arbol.Padre(i));
        items[i] = padre ? new QTreeWidgetItem(padre, {Arbol.Texto(i)}) : new QTreeWidgetItem(&arbol, {Arbol.Texto(i)});
    }
    ModuloDatos->ListarOutline(&arbol, Titulo);
}

void LetraArbol(QTreeView* Vista, bool Pequena)
{
    QFont f = Vista->font();
    // The size starts from the application's font and not from the view's, so repeated calls do
    // not shrink it further. pointSize is -1 for a font set in pixels, and 9 is taken then; small
    // letters start from 7 in that case, before scaling.
    const int estandar = QApplication::font().pointSize() > 0 ? QApplication::font().pointSize() : 9;
    f.setPointSize(ScaleValue(Pequena ? estandar - 2 : estandar));
    Vista->setFont(f);
}

TComboArbol::TComboArbol(QWidget* Padre, const QString& Nombre, TDataSource* Lista, const QString& Campo)
    : TDBLookupComboBox(Padre)
{
    SetName(Nombre);
    KeyField = Campo;
    ListField = Campo;
    SetListSource(Lista);
}

QString TComboArbol::Clave() const { return KeyValue().toString(); }

void TComboArbol::hidePopup()
{
    TDBLookupComboBox::hidePopup();
    // The choice that closed the list is reported right after this returns.
    if (AlCerrar)
        QTimer::singleShot(0, this, [this] {
            // Tested again because the callback may have been cleared between the closing and this
            // later turn of the event loop.
            if (AlCerrar)
                AlCerrar();
        });
}

TDataSource* CrearLista(QObject* Ventana, const QString& Nombre, const QString& Sql)
{
    auto* consulta = new TADOQuery(Ventana);
    consulta->setObjectName(Nombre);
    consulta->SQL().SetText(Sql);
    auto* fuente = new TDataSource(Ventana);
    fuente->setObjectName(QStringLiteral("DS") + Nombre);
    fuente->SetDataSet(consulta);
    return fuente;
}

// Lista must carry a TADOQuery, as those of CrearLista do. The connection is fetched anew at each
// reading, and without one the list stays closed.
void AbrirLista(TDataSource* Lista, const QVariantList& Valores)
{
    auto* consulta = qobject_cast<TADOQuery*>(Lista->DataSet());
    consulta->Close();
    consulta->SetConnection(ConexionProduccion());
    if (!consulta->Connection())
        return;
    // Values and parameters are paired up to the shorter of the two lists; surplus ones on either
    // side are passed over.
    for (int i = 0; i < Valores.size() && i < consulta->Parameters().Count(); ++i)
        consulta->Parameters()[i].Value = Valores[i];
    try {
        consulta->Open();
    } catch (const std::exception&) {
        // A list that cannot be read is an empty one; the tree tells the failure when built.
        consulta->Close();
    }
}

bool SeguirListaArticulos(TComboArbol* Combo, QLineEdit* Descripcion)
{
    TDataSet* lista = Combo->ListSource()->DataSet();
    const QString clave = Combo->Clave();
    // Active is tested first so that a closed list is never searched. The match ignores case, and
    // a hit leaves the list's cursor on the article, from where the description is read.
    if (!lista->Active() || clave.isEmpty() || !lista->Locate(QStringLiteral("Codigo"), clave, loCaseInsensitive)) {
        Descripcion->clear();
        return false;
    }
    Descripcion->setText(lista->FieldByName(QStringLiteral("Descripcion"))->AsString());
    return true;
}

QString ArticuloActualLista(TComboArbol* Combo)
{
    TDataSet* lista = Combo->ListSource()->DataSet();
    return lista->Active() && !lista->IsEmpty() ? lista->FieldByName(QStringLiteral("Codigo"))->AsString() : QString();
}
