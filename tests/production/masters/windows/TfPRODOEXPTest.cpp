// The explosion and implosion trees driven as real widgets on both engines: the labels and
// quantities, the operations first, the two explosion modes, the bounds of an endless
// structure, copy, paste and delete of component rows with their checks and rights, the
// synchronisation of an open routing window, and the one-level where-used tree.
#include "production/masters/RutaProduccionFixture.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/RegistroModulos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/DatosConsulta.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "production/masters/windows/RegistroMaestrosProduccion.h"
#include "production/masters/windows/TfPRODOEXP.h"
#include "production/masters/windows/TfPRODOIMP.h"
#include "production/masters/windows/TfPRODVSUP.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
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
        w->findChild<QLineEdit*>("EditCodigoArticulo")->setText(articulo);
        QMetaObject::invokeMethod(w.get(), "pbAplicarClick");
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
        auto* edit = v->findChild<QLineEdit*>("EditCodigoArticulo");
        ASSERT_TRUE(edit);
        edit->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus());
        const QString antes = edit->text();
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(edit->hasFocus());
        EXPECT_EQ(edit->text(), antes);
    }
    EXPECT_TRUE(sink.Shown().isEmpty());
    Abrir("P");
    QApplication::setActiveWindow(w.get());
    QStringList buscadas;
    w->Buscar = [&](const QString& tabla) {
        buscadas << tabla;
        return QVariant("A");
    };
    auto* edit = w->findChild<QLineEdit*>("EditCodigoArticulo");
    edit->setFocus();
    QApplication::processEvents();
    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_EQ(buscadas, QStringList({"ARTICULO"}));
    EXPECT_EQ(edit->text(), "A");
    EXPECT_EQ(w->Item(1)->Articulo, "A");
}

// The trees' article edit as in the other production enquiries: an article typed that does
// not exist is told as the edit is left, empties the description, keeps the focus and builds
// nothing; leaving towards Salir checks nothing; one that exists builds its tree; F2 searches.
TEST_P(ArbolesComponentes, TheArticleEditIsCheckedAsItIsLeft)
{
    Abrir("P");
    imp.reset(qobject_cast<TfPRODOIMP*>(TRegistroClases::Instance().CrearVentana("TfPRODOIMP", nullptr)));
    ASSERT_TRUE(imp);
    imp->show();
    struct Ventana
    {
        QWidget* ventana;
        QLineEdit* edit;
        QLineEdit* descripcion;
        QWidget* otro;
        QWidget* salir;
        std::function<QString()> raiz;
    };
    const Ventana ventanas[] = {
        {w.get(), w->EditCodigoArticulo, w->EditDescripcion, w->EditCodigoRuta, w->pbSalir,
         [this] { return w->Item(1)->Articulo; }},
        {imp.get(), imp->EditCodigoArticulo, imp->EditDescripcion, imp->EditCodigoRuta, imp->pbSalir,
         [this] { return imp->Arbol().Texto(1).section(' ', 0, 0); }},
    };
    for (const Ventana& v : ventanas) {
        SCOPED_TRACE(v.ventana->objectName().toStdString());
        QApplication::setActiveWindow(v.ventana);
        QApplication::processEvents();
        const QString antes = v.raiz();
        const int construcciones = w->Construcciones();
        auto dejar = [&](QWidget* hacia, const QString& texto) {
            v.edit->setFocus();
            QApplication::processEvents();
            v.edit->selectAll();
            QTest::keyClicks(v.edit, texto);
            hacia->setFocus();
            QApplication::processEvents();
        };
        sink.Clear();
        dejar(v.otro, "NOEXISTE");
        EXPECT_TRUE(MensajeMostrado("¡El Artículo no existe!"));
        EXPECT_TRUE(v.descripcion->text().isEmpty());
        EXPECT_TRUE(v.edit->hasFocus());
        EXPECT_EQ(v.raiz(), antes);
        EXPECT_EQ(w->Construcciones(), construcciones);
        sink.Clear();
        dejar(v.salir, "OTRO");
        EXPECT_TRUE(sink.Shown().isEmpty());
        EXPECT_EQ(v.raiz(), antes);
        dejar(v.otro, "A");
        EXPECT_TRUE(sink.Shown().isEmpty());
        EXPECT_EQ(v.raiz(), "A");
        EXPECT_EQ(v.descripcion->text(), "A");
    }
    // F2 searches the articles and takes the key the search answers (a list of its fields): the
    // implosion and the explosion build the chosen one's tree, the simulation takes its code.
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
        auto* edit = v->findChild<QLineEdit*>("EditCodigoArticulo");
        edit->setFocus();
        QApplication::processEvents();
        QTest::keyClick(edit, Qt::Key_F2);
        EXPECT_EQ(edit->text(), "B") << v->objectName().toStdString();
    }
    EXPECT_EQ(buscadas, QStringList({"ARTICULO", "ARTICULO", "ARTICULO"}));
    EXPECT_EQ(imp->Arbol().Count(), 2); // B under A
    EXPECT_EQ(w->Item(1)->Articulo, "B");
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
        imp->findChild<QLineEdit*>("EditCodigoArticulo")->setText(c.articulo);
        imp->EditCodigoRuta->setText(c.ruta);
        QMetaObject::invokeMethod(imp.get(), "pbAplicarClick");
        EXPECT_EQ(textos(), c.arbol) << c.articulo;
    }
    EXPECT_EQ(imp->EditDescripcion->text(), "A");
    EXPECT_TRUE(sink.Shown().isEmpty());
}

INSTANTIATE_FOR_ENGINES(ArbolesComponentes);

} // namespace
