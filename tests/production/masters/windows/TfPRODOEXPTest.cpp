// The explosion and implosion trees driven as real widgets on both engines: the labels and
// quantities, the operations first, the two explosion modes, the bounds of an endless
// structure, copy, paste and delete of component rows with their checks and rights, the
// synchronisation of an open routing window, the article and route look-up combos, and the
// one-level where-used tree.
#include "production/masters/RutaProduccionFixture.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/RegistroModulos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/DatosConsulta.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "production/masters/windows/ArbolesComponentes.h"
#include "production/masters/windows/RegistroMaestrosProduccion.h"
#include "production/masters/windows/TfPRODOEXP.h"
#include "production/masters/windows/TfPRODOIMP.h"
#include "production/masters/windows/TfPRODVSUP.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QRadioButton>
#include <QTest>

namespace
{

class ArbolesComponentes : public RutaProduccionTest
{
protected:
    void SetUp() override
    {
        RutaProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto& registro = TRegistroModulos::Instance();
        registro.Instancia(QStringLiteral("TMDProduccion")) = produccion.get();
        registro.Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
        for (const char* a : {"P", "A", "B", "C", "D", "X", "Z"}) {
            Articulo(QString::fromLatin1(a));
            Ruta(QString::fromLatin1(a), "");
        }
        Ejecutar("UPDATE ARTICULO SET UnidadMedida = 'UD'");
        Ejecutar("UPDATE RUTA SET Version = 'V2' WHERE CodigoArticulo = 'P'");
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion) VALUES ('CNC', 'Torno CNC')");
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (7, 'Prov7')");
        // P: A (3, an assembly) and C (a Pieza with a component of its own); A: B (2).
        Comp("P", 10, "A", 3, "Conjunto");
        Comp("P", 20, "C", 1, "Pieza");
        Comp("A", 10, "B", 2, "Pieza");
        Comp("C", 10, "D", 1, "Pieza");
        Op("P", 10, "Interna", "CNC");
        Op("P", 20, "Externa", "7");
        Op("B", 5, "Interna", "CNC"); // B has no components: its operation never shows
        RegistrarMaestrosProduccion();
        sink.Clear();
    }
    void TearDown() override
    {
        w.reset();
        imp.reset();
        ModuloDatos = nullptr;
        CodigoUsuarioActivo.clear();
        auto& registro = TRegistroModulos::Instance();
        registro.Instancia(QStringLiteral("TMDProduccion")) = nullptr;
        registro.Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        RutaProduccionTest::TearDown();
    }
    void Comp(const QString& articulo, int secuencia, const QString& componente, double cantidad, const QString& tipo,
              const QString& ruta = {})
    {
        Ejecutar("INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, Cantidad, Tipo, "
                 "CodigoRutaComponente, NumeroOperacion, ComponenteVariable, DescuentoManual) "
                 "VALUES (?, ?, ?, ?, ?, ?, '', 4, 'SI', 'SI')",
                 {articulo, ruta.isNull() ? QStringLiteral("") : ruta, secuencia, componente, cantidad, tipo});
    }
    void Op(const QString& articulo, int numero, const QString& tipo, const QString& proceso)
    {
        Ejecutar("INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion, TipoOperacion, CodigoProceso, "
                 "Descripcion) VALUES (?, '', ?, ?, ?, ?)",
                 {articulo, numero, tipo, proceso, "Op " + QString::number(numero)});
    }
    void Abrir(const QString& articulo)
    {
        if (!w) {
            w.reset(qobject_cast<TfPRODOEXP*>(TRegistroClases::Instance().CrearVentana("TfPRODOEXP", nullptr)));
            ASSERT_TRUE(w);
            w->show();
        }
        // As the article master opens it: the article's key, the route's emptied, the choice.
        w->EditCodigoArticulo->SetKeyValue(articulo);
        w->EditCodigoRuta->SetKeyValue(QString());
        QMetaObject::invokeMethod(w.get(), "EditCodigoArticuloClick");
    }
    QStringList Textos() const
    {
        QStringList t;
        for (int i = 1; i <= w->Arbol().Count(); ++i)
            t << QString(w->Arbol().Nivel(i) - 1, '>') + w->Arbol().Texto(i);
        return t;
    }
    // The first item of an article under a parent article ("" : any).
    int Nodo(const QString& articulo, const QString& padre = {}) const
    {
        for (int i = 1; i <= w->Arbol().Count(); ++i) {
            const TItemEstructura* x = w->Item(i);
            const TItemEstructura* p = w->Item(w->Arbol().Padre(i));
            if (!x->Operacion && x->Articulo == articulo && (padre.isEmpty() || (p && p->Articulo == padre)))
                return i;
        }
        return 0;
    }
    QString Componentes(const QString& articulo)
    {
        const TSqlResult r = Empresa().Execute(
            "SELECT NumeroSecuencia, CodigoComponente, Cantidad, Tipo, ComponenteVariable, NumeroOperacion, "
            "DescuentoManual FROM COMPONEN WHERE CodigoArticulo = ? ORDER BY NumeroSecuencia",
            {articulo});
        QStringList t;
        for (const auto& f : r.rows)
            t << QString("%1:%2:%3:%4:%5:%6:%7")
                     .arg(f[0].toInt())
                     .arg(f[1].toString())
                     .arg(f[2].toDouble())
                     .arg(f[3].toString(), f[4].toString())
                     .arg(f[5].toInt())
                     .arg(f[6].toString());
        return t.join(',');
    }
    void CopiarNodo(int item)
    {
        w->SeleccionarItem(item);
        w->CopiarClick();
    }
    void PegarEn(const QString& articulo, const QString& padre = {})
    {
        w->SeleccionarItem(Nodo(articulo, padre));
        w->PegarClick();
    }
    // The user opens a combo's list, moves to the row of that text and takes it with Enter
    // (Escape for none: the list closes without a choice).
    static void Elegir(TComboArbol* combo, const QString& texto, Qt::Key tecla = Qt::Key_Return)
    {
        const int fila = combo->findText(texto);
        ASSERT_TRUE(tecla != Qt::Key_Return || fila >= 0) << qPrintable(texto);
        combo->showPopup();
        QApplication::processEvents();
        ASSERT_TRUE(combo->view()->isVisible());
        if (fila >= 0)
            combo->view()->setCurrentIndex(combo->model()->index(fila, 0));
        QTest::keyClick(combo->view(), tecla);
        QApplication::processEvents();
        EXPECT_FALSE(combo->view()->isVisible());
    }
    // The article a header shows: a line edit's text, a look-up combo's key.
    static QString ArticuloDe(QWidget* edit)
    {
        if (auto* combo = qobject_cast<TDBLookupComboBox*>(edit))
            return combo->KeyValue().toString();
        return qobject_cast<QLineEdit*>(edit)->text();
    }
    static QStringList Lista(const QComboBox* combo)
    {
        QStringList t;
        for (int i = 0; i < combo->count(); ++i)
            t << combo->itemText(i);
        return t;
    }
    std::unique_ptr<TfPRODOEXP> w;
    std::unique_ptr<TfPRODOIMP> imp;
};

TEST_P(ArbolesComponentes, LabelsCarryQuantityUnitVersionAndDescription)
{
    Abrir("P");
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_EQ(Textos(), (QStringList{"P        1UD ", ">A        3UD ", ">>B        6UD ", ">C        1UD ",
                                     ">>D        1UD "}));
    w->VerVersionDeRuta->click();
    w->VerDescripcion->click();
    EXPECT_EQ(w->Arbol().Texto(1), "P        1UD   Ver:V2  (P)");
    EXPECT_EQ(w->Arbol().Texto(Nodo("B")), "B        6UD   (B)");
    w->VerCantidad->click();
    EXPECT_EQ(w->Arbol().Texto(Nodo("B")), "B   (B)");
}

TEST_P(ArbolesComponentes, OperationsComeFirstAndPiezasStayClosed)
{
    Abrir("P");
    w->VerCantidad->click();
    w->VerOperaciones->click();
    EXPECT_EQ(Textos(), (QStringList{"P ", ">op:  10  (Op 10)  (Torno CNC)", ">op:  20  (Op 20)  (Prov7)", ">A ", ">>B ",
                                     ">C ", ">>D "}));
    w->SeleccionarItem(2);
    w->PopupMenu1Popup();
    EXPECT_FALSE(w->Copiar->Enabled());
    EXPECT_FALSE(w->Pegar->Enabled());
    EXPECT_FALSE(w->Eliminar->Enabled());
    w->SeleccionarItem(Nodo("A"));
    w->PopupMenu1Popup();
    EXPECT_TRUE(w->Eliminar->Enabled());
    w->VerOperaciones->click();
    w->PiezaConjunto->click();
    EXPECT_EQ(Textos(), (QStringList{"P ", ">A ", ">>B ", ">C "}));
}

TEST_P(ArbolesComponentes, AnEndlessStructureAsksAndStops)
{
    Abrir("X");
    // B holds itself twice: every level doubles.
    Comp("B", 10, "B", 1, "Pieza");
    Comp("B", 20, "B", 1, "Pieza");
    sink.Script({"SI"});
    Abrir("P");
    EXPECT_TRUE(MensajeMostrado(TSimulacionCostos::kPreguntaInfinito));
    EXPECT_FALSE(MensajeMostrado(TSimulacionCostos::kAvisoExcesivo));
    EXPECT_GT(w->Arbol().Count(), 100);
    EXPECT_LT(w->Arbol().Count(), 1000);
    EXPECT_EQ(w->Arbol().Texto(1), "P        1UD ");
    sink.Clear();
    sink.Script({"NO"});
    Abrir("P");
    EXPECT_TRUE(MensajeMostrado(TSimulacionCostos::kPreguntaInfinito));
    EXPECT_TRUE(MensajeMostrado(TSimulacionCostos::kAvisoExcesivo));
    EXPECT_GT(w->Arbol().Count(), 10000);
    // Above 1,000 items the build texts stay.
    EXPECT_EQ(w->Arbol().Texto(1), "P;");
    EXPECT_EQ(w->Arbol().Texto(2), "A;;10");
}

TEST_P(ArbolesComponentes, ACopiedRootPastesWithTheFixedValuesAndANode)
{
    ParametroProduccion("IntervaloSecuencia", 0);
    Abrir("X");
    CopiarNodo(1);
    EXPECT_EQ(QApplication::clipboard()->text(), "DatosRuta=||X|");
    Abrir("P");
    PegarEn("C");
    EXPECT_EQ(Componentes("C"), "10:D:1:Pieza:SI:4:SI,15:X:1:Conjunto:NO:0:NO");
    // The tree was rebuilt on the target.
    EXPECT_EQ(w->ItemSeleccionado(), Nodo("C"));
    EXPECT_EQ(w->Arbol().Hijos(Nodo("C")).size(), 2);
    // A component copies its own row.
    ParametroProduccion("IntervaloSecuencia", 10);
    CopiarNodo(Nodo("B"));
    EXPECT_EQ(QApplication::clipboard()->text(), "DatosRuta=A||B|");
    PegarEn("C");
    EXPECT_EQ(Componentes("C"), "10:D:1:Pieza:SI:4:SI,15:X:1:Conjunto:NO:0:NO,25:B:2:Pieza:SI:4:SI");
}

TEST_P(ArbolesComponentes, MalformedClipboardsAndCyclesWriteNothing)
{
    Abrir("P");
    const QString antes = Componentes("C") + "/" + Componentes("B");
    for (const char* texto : {"DatosRuta=A||B", "DatosRuta=A||B||", "DatosRuta=A'||B|", "DatosRuta=Q||B|",
                              "DatosRuta=A|R9|B|", "xDatosRuta=A||B|", "DatosRuta=||NOEXISTE|", "otra cosa"}) {
        QApplication::clipboard()->setText(QString::fromLatin1(texto));
        PegarEn("C");
        EXPECT_EQ(Componentes("C") + "/" + Componentes("B"), antes) << texto;
    }
    EXPECT_TRUE(sink.Shown().isEmpty());
    // The top article, or an assembly above the target, as its component.
    CopiarNodo(1);
    PegarEn("C");
    EXPECT_TRUE(MensajeMostrado(TfPRODOEXP::kAvisoMismoArticulo));
    sink.Clear();
    CopiarNodo(Nodo("A"));
    PegarEn("B");
    EXPECT_TRUE(MensajeMostrado(TfPRODOEXP::kAvisoMismoArticulo));
    sink.Clear();
    QApplication::clipboard()->setText("DatosRuta=||C|");
    PegarEn("C");
    EXPECT_TRUE(MensajeMostrado(TfPRODOEXP::kAvisoMismoArticulo));
    EXPECT_EQ(Componentes("C") + "/" + Componentes("B"), antes);
}

TEST_P(ArbolesComponentes, DeletingRemovesEveryRowOfTheComponentUnderItsParent)
{
    Comp("P", 30, "C", 5, "Pieza");
    Abrir("P");
    w->SeleccionarItem(Nodo("C"));
    sink.Script({"NO"});
    w->EliminarClick();
    EXPECT_TRUE(MensajeMostrado(TfPRODOEXP::kPreguntaEliminar));
    EXPECT_EQ(Componentes("P"), "10:A:3:Conjunto:SI:4:SI,20:C:1:Pieza:SI:4:SI,30:C:5:Pieza:SI:4:SI");
    w->SeleccionarItem(Nodo("C"));
    sink.Script({"SI"});
    w->EliminarClick();
    EXPECT_EQ(Componentes("P"), "10:A:3:Conjunto:SI:4:SI");
    EXPECT_EQ(Componentes("C"), "10:D:1:Pieza:SI:4:SI");
    EXPECT_EQ(w->ItemSeleccionado(), 1);
}

TEST_P(ArbolesComponentes, AViewingOnlyUserCannotEdit)
{
    Usuarios({{"ANA", "Normal", "", "", "", "Maestro de Rutas"}});
    ModuloDatos = modulo.get();
    CodigoUsuarioActivo = "ANA";
    Abrir("P");
    const QString antes = Componentes("P") + "/" + Componentes("C");
    QApplication::clipboard()->setText("DatosRuta=||X|");
    PegarEn("C");
    EXPECT_TRUE(MensajeMostrado(TfPRODOEXP::kAvisoSinDerecho));
    w->SeleccionarItem(Nodo("C"));
    sink.Script({"SI"});
    w->EliminarClick();
    EXPECT_EQ(Componentes("P") + "/" + Componentes("C"), antes);
}

TEST_P(ArbolesComponentes, ChoosingANodeMovesAnOpenRoutingWindow)
{
    QWidget rutas;
    rutas.setObjectName("fPRODRUTA");
    auto* tabla = new TDatosConsulta(&rutas);
    tabla->setObjectName("Table1");
    tabla->Cargar({{"CodigoArticulo", ftString, 30}, {"CodigoRuta", ftString, 10}},
                  {{"P", ""}, {"A", ""}, {"C", ""}});
    Abrir("P");
    w->VerOperaciones->click();
    w->SeleccionarItem(Nodo("C"));
    w->SincronizarVentanas();
    EXPECT_EQ(tabla->FieldValues("CodigoArticulo").toString(), "C");
    // An operation moves it to its owner.
    w->SeleccionarItem(2);
    w->SincronizarVentanas();
    EXPECT_EQ(tabla->FieldValues("CodigoArticulo").toString(), "P");
}

// The framework's keys: Enter moves on from the article edit as Tab does, in the trees and the
// cost simulation; F2 there opens the record search once.
TEST_P(ArbolesComponentes, EnterMovesOnAndF2SearchesOnce)
{
    for (const char* clase : {"TfPRODOEXP", "TfPRODOIMP", "TfPRODVSUP"}) {
        SCOPED_TRACE(clase);
        std::unique_ptr<QWidget> v(TRegistroClases::Instance().CrearVentana(clase, nullptr));
        ASSERT_TRUE(v);
        v->show();
        QApplication::setActiveWindow(v.get());
        auto* edit = v->findChild<QWidget*>("EditCodigoArticulo");
        ASSERT_TRUE(edit);
        edit->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus());
        const QString antes = ArticuloDe(edit);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(edit->hasFocus());
        EXPECT_EQ(ArticuloDe(edit), antes);
    }
    EXPECT_TRUE(sink.Shown().isEmpty());
    Abrir("P");
    QApplication::setActiveWindow(w.get());
    QStringList buscadas;
    w->Buscar = [&](const QString& tabla) {
        buscadas << tabla;
        return QVariant("A");
    };
    w->EditCodigoArticulo->setFocus();
    QApplication::processEvents();
    QTest::keyClick(w->EditCodigoArticulo, Qt::Key_F2);
    EXPECT_EQ(buscadas, QStringList({"ARTICULO"}));
    EXPECT_EQ(w->EditCodigoArticulo->Clave(), "A");
    EXPECT_EQ(w->Item(1)->Articulo, "A");
    // Elsewhere F2 searches nothing.
    w->VerCantidad->setFocus();
    QApplication::processEvents();
    QTest::keyClick(w->VerCantidad, Qt::Key_F2);
    EXPECT_EQ(buscadas, QStringList({"ARTICULO"}));
}

// The trees' article and route are look-up combos. The article list is every article in code
// order and nothing else, so only an article that exists can be chosen. Choosing one (Enter in
// the open list, or a letter typed on the closed combo) builds its tree once, shows its
// description and, in the explosion, reloads its routes and sets its default one; choosing a
// route builds once; a list closed without a choice builds the list's current article again.
TEST_P(ArbolesComponentes, TheArticleAndRouteAreChosenInTheirCombos)
{
    Ruta("P", "R2");
    Comp("P", 10, "X", 1, "Pieza", "R2");
    Ejecutar("UPDATE ARTICULO SET Descripcion = 'Producto' WHERE Codigo = 'P'");
    w.reset(qobject_cast<TfPRODOEXP*>(TRegistroClases::Instance().CrearVentana("TfPRODOEXP", nullptr)));
    ASSERT_TRUE(w);
    w->show();
    QApplication::setActiveWindow(w.get());
    QApplication::processEvents();
    const QStringList articulos = {"A", "B", "C", "D", "P", "X", "Z"};
    // A new window: the first article, its description and the first of its routes.
    EXPECT_EQ(Lista(w->EditCodigoArticulo), articulos);
    EXPECT_EQ(w->EditCodigoArticulo->Clave(), "A");
    EXPECT_EQ(w->EditDescripcion->text(), "A");
    EXPECT_EQ(Lista(w->EditCodigoRuta), QStringList({""}));
    EXPECT_EQ(w->Item(1)->Articulo, "A");
    EXPECT_EQ(Textos(), (QStringList{"A        1UD ", ">B        2UD "}));

    int antes = w->Construcciones();
    Elegir(w->EditCodigoArticulo, "P");
    EXPECT_EQ(w->Construcciones(), antes + 1);
    EXPECT_EQ(w->EditCodigoArticulo->Clave(), "P");
    EXPECT_EQ(w->EditCodigoArticulo->currentText(), "P");
    EXPECT_EQ(w->EditDescripcion->text(), "Producto");
    EXPECT_EQ(Lista(w->EditCodigoRuta), QStringList({"", "R2"}));
    const QString porDefecto = produccion->CodigoRutaPorDefecto("P");
    EXPECT_EQ(w->EditCodigoRuta->Clave(), porDefecto);
    EXPECT_EQ(w->Item(1)->Articulo, "P");
    EXPECT_EQ(w->Item(1)->Ruta, porDefecto);

    antes = w->Construcciones();
    Elegir(w->EditCodigoRuta, "R2");
    EXPECT_EQ(w->Construcciones(), antes + 1);
    EXPECT_EQ(Textos(), (QStringList{"P R2       1UD ", ">X        1UD "}));
    antes = w->Construcciones();
    Elegir(w->EditCodigoRuta, "", Qt::Key_Escape);
    EXPECT_EQ(w->Construcciones(), antes + 1);
    EXPECT_EQ(w->Item(1)->Ruta, "R2");

    // Closed without a choice: the list's article again, with its default route.
    antes = w->Construcciones();
    Elegir(w->EditCodigoArticulo, "", Qt::Key_Escape);
    EXPECT_EQ(w->Construcciones(), antes + 1);
    EXPECT_EQ(w->Item(1)->Articulo, "P");
    EXPECT_EQ(w->EditCodigoRuta->Clave(), porDefecto);

    // A letter typed on the closed combo chooses the first article it begins.
    w->EditCodigoArticulo->setFocus();
    QApplication::processEvents();
    antes = w->Construcciones();
    QTest::keyClicks(w->EditCodigoArticulo, "c");
    EXPECT_EQ(w->Construcciones(), antes + 1);
    EXPECT_EQ(w->EditCodigoArticulo->Clave(), "C");
    EXPECT_EQ(w->EditDescripcion->text(), "C");
    EXPECT_EQ(Lista(w->EditCodigoRuta), QStringList({""}));
    EXPECT_EQ(Textos(), (QStringList{"C        1UD ", ">D        1UD "}));

    // The implosion: the same article list; choosing builds the users' tree.
    imp.reset(qobject_cast<TfPRODOIMP*>(TRegistroClases::Instance().CrearVentana("TfPRODOIMP", nullptr)));
    ASSERT_TRUE(imp);
    imp->show();
    QApplication::setActiveWindow(imp.get());
    QApplication::processEvents();
    EXPECT_EQ(Lista(imp->EditCodigoArticulo), articulos);
    EXPECT_EQ(imp->EditCodigoArticulo->Clave(), "A");
    EXPECT_EQ(imp->Arbol().Texto(1), "A        1UD    (A)");
    Elegir(imp->EditCodigoArticulo, "B");
    EXPECT_EQ(imp->EditCodigoArticulo->Clave(), "B");
    EXPECT_EQ(imp->EditDescripcion->text(), "B");
    EXPECT_EQ(imp->Arbol().Count(), 2);
    EXPECT_EQ(imp->Arbol().Texto(2), "A        2UD    (A)");
    Elegir(imp->EditCodigoArticulo, "", Qt::Key_Escape);
    EXPECT_EQ(imp->EditCodigoArticulo->Clave(), "B");
    EXPECT_EQ(imp->Arbol().Count(), 2);
    EXPECT_TRUE(sink.Shown().isEmpty());
}

// F2 on the article searches the articles and takes the key the search answers (a list of its
// fields): the implosion and the explosion build the chosen one's tree and show its
// description, the simulation takes its code.
TEST_P(ArbolesComponentes, F2OnTheArticleSearchesAndTakesTheChosenKey)
{
    Abrir("P");
    imp.reset(qobject_cast<TfPRODOIMP*>(TRegistroClases::Instance().CrearVentana("TfPRODOIMP", nullptr)));
    ASSERT_TRUE(imp);
    imp->show();
    QStringList buscadas;
    const auto buscar = [&](const QString& tabla) {
        buscadas << tabla;
        return QVariant(QVariantList{"B"});
    };
    imp->Buscar = buscar;
    w->Buscar = buscar;
    std::unique_ptr<TfPRODVSUP> vsup(qobject_cast<TfPRODVSUP*>(TRegistroClases::Instance().CrearVentana("TfPRODVSUP", nullptr)));
    ASSERT_TRUE(vsup);
    vsup->show();
    vsup->Buscar = buscar;
    for (QWidget* v : {static_cast<QWidget*>(imp.get()), static_cast<QWidget*>(w.get()), static_cast<QWidget*>(vsup.get())}) {
        QApplication::setActiveWindow(v);
        auto* edit = v->findChild<QWidget*>("EditCodigoArticulo");
        edit->setFocus();
        QApplication::processEvents();
        QTest::keyClick(edit, Qt::Key_F2);
        EXPECT_EQ(ArticuloDe(edit), "B") << v->objectName().toStdString();
    }
    EXPECT_EQ(buscadas, QStringList({"ARTICULO", "ARTICULO", "ARTICULO"}));
    EXPECT_EQ(imp->Arbol().Count(), 2); // B under A
    EXPECT_EQ(imp->EditDescripcion->text(), "B");
    EXPECT_EQ(w->Item(1)->Articulo, "B");
    EXPECT_EQ(w->EditDescripcion->text(), "B");
}

TEST_P(ArbolesComponentes, TheImplosionShowsTheImmediateUsers)
{
    Comp("D", 10, "B", 4, "Pieza", "R2"); // D's route R2 uses B too
    Ejecutar("INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, Cantidad, Tipo, "
             "CodigoRutaComponente, NumeroOperacion) VALUES ('Z', '', 10, 'B', 1, 'Pieza', 'RB', 0)");
    imp.reset(qobject_cast<TfPRODOIMP*>(TRegistroClases::Instance().CrearVentana("TfPRODOIMP", nullptr)));
    ASSERT_TRUE(imp);
    imp->show();
    auto textos = [this] {
        QStringList t;
        for (int i = 1; i <= imp->Arbol().Count(); ++i)
            t << QString(imp->Arbol().Nivel(i) - 1, '>') + imp->Arbol().Texto(i);
        return t;
    };
    struct Caso
    {
        const char* articulo;
        const char* ruta;
        QStringList arbol;
    };
    const Caso casos[] = {
        {"X", "", {"X        1UD    (X)"}},
        {"B", "", {"B        1UD    (B)", ">A        2UD    (A)", ">D R2       4UD    (D)", ">Z        1UD    (Z)"}},
        {"B", "RB", {"B RB       1UD    (B)", ">Z        1UD    (Z)"}},
        // A is used by P, which is not listed: one level.
        {"A", "", {"A        1UD    (A)", ">P        3UD    (P)"}},
    };
    for (const Caso& c : casos) {
        imp->EditCodigoArticulo->SetKeyValue(c.articulo);
        imp->EditCodigoRuta->setText(c.ruta);
        QMetaObject::invokeMethod(imp.get(), "EditCodigoArticuloClick");
        EXPECT_EQ(textos(), c.arbol) << c.articulo;
    }
    EXPECT_EQ(imp->EditDescripcion->text(), "A");
    EXPECT_TRUE(sink.Shown().isEmpty());
}

// Coming back to a tree window (another window used, a message box closed) shows the tree it
// built: nothing is read again and no question is asked again, even after the data changed;
// the explicit apply shows the change.
TEST_P(ArbolesComponentes, ComingBackToATreeWindowBuildsNothing)
{
    Comp("B", 10, "B", 1, "Pieza");
    sink.Script({"SI"});
    Abrir("P");
    ASSERT_TRUE(MensajeMostrado(TSimulacionCostos::kPreguntaInfinito));
    imp.reset(qobject_cast<TfPRODOIMP*>(TRegistroClases::Instance().CrearVentana("TfPRODOIMP", nullptr)));
    ASSERT_TRUE(imp);
    imp->show();
    imp->EditCodigoArticulo->SetKeyValue(QStringLiteral("X"));
    QMetaObject::invokeMethod(imp.get(), "EditCodigoArticuloClick");
    ASSERT_EQ(imp->Arbol().Count(), 1);
    Comp("A", 20, "X", 1, "Pieza");
    sink.Clear();
    const int antes = w->Construcciones(), items = w->Arbol().Count();
    QWidget otra;
    otra.show();
    for (QWidget* v : {static_cast<QWidget*>(w.get()), static_cast<QWidget*>(imp.get())}) {
        for (int vez = 0; vez < 2; ++vez) {
            QApplication::setActiveWindow(&otra);
            QApplication::processEvents();
            QApplication::setActiveWindow(v);
            QEvent activada(QEvent::WindowActivate);
            QApplication::sendEvent(v, &activada);
            QApplication::processEvents();
        }
    }
    EXPECT_EQ(w->Construcciones(), antes);
    EXPECT_EQ(w->Arbol().Count(), items);
    EXPECT_EQ(imp->Arbol().Count(), 1);
    EXPECT_TRUE(sink.Shown().isEmpty());
    QMetaObject::invokeMethod(imp.get(), "pbAplicarClick");
    EXPECT_EQ(imp->Arbol().Count(), 2);
}

INSTANTIATE_FOR_ENGINES(ArbolesComponentes);

} // namespace
