// The declaration file: a hand-written golden interchange of a merged dispatch declaration, the
// segments that change with the character, the test flag, merging, the transport mode, the
// arrival flow and the period of the CN partner; every file read back by an independent reader
// (segment count equals UNT, released characters come back as typed), the bytes alike under
// any locale; and on both engines the item range read from INTRSTAT and written to a file.
#include "IntrastatFixture.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <clocale>

namespace
{
using D = TDeclaracionIntrastat;

// PuertoAeropuerto is filled in whatever the mode, so a port segment absent from the output is the
// writer's choice and not a gap in the data. PaisOrigen is left unset here; Items() fills it for
// one item.
TPartidaIntrastat Partida(int n, const QString& mercancia, const QString& estado, const QString& modo, double masa,
                          const QString& unidades, double importe, double valor, const QString& nif = "DE123")
{
    TPartidaIntrastat p;
    p.NumeroPartida = n;
    p.CodigoMercancia = mercancia;
    p.Descripcion = "Item " + QString::number(n);
    p.CodigoEstado = estado;
    p.CodigoProvincia = "28";
    p.CondicionesEntrega = "EXW";
    p.NaturalezaTransaccion = "11";
    p.ModalidadTransporte = modo;
    p.PuertoAeropuerto = "0801";
    p.RegimenEstadistico = "1";
    p.MasaNeta = masa;
    p.UnidadSuplementaria = unidades;
    p.ImporteFacturado = importe;
    p.ValorEstadistico = valor;
    p.NIFOperador = nif;
    return p;
}

// Items 1 and 2 agree in goods code, state, mode and partner, so they merge: mass 12.5 + 2 = 14.5,
// units 3 + 2 = 5, invoiced 1000 + 500.5 = 1500.5, statistical 1100 + 550.25 = 1650.25. The last
// item is number 4 and not 3, so its line number (2 once merged) differs from its item number.
QList<TPartidaIntrastat> Items()
{
    QList<TPartidaIntrastat> items{Partida(1, "84713000", "GR", "3", 12.5, "3", 1000, 1100),
                                   Partida(2, "84713000", "GR", "3", 2, "2", 500.5, 550.25),
                                   Partida(4, "8471", "FR", "1", 0.4, "", 200, 200, "FR9")};
    // With a country of origin the line gives LOC+27+IT; the merged line before it has none and
    // gives LOC+27+ES.
    items[2].PaisOrigen = "IT";
    return items;
}

TDeclaranteIntrastat Declarante()
{
    TDeclaranteIntrastat d;
    d.CIF = "B12345678";
    // The name holds the four characters that have a meaning in the interchange (' + : ?) and two
    // accented letters, so one segment exercises both the releasing and the removal of accents.
    d.RazonSocial = QString::fromUtf8("Ñandú O'Brien+Co: S.L.?");
    d.Direccion = "Calle Mayor 1";
    d.CodigoPostal = "28001";
    d.Poblacion = "Madrid";
    d.Provincia = "Madrid";
    return d;
}

// The moment is fixed because it is written into the file: 2024-04-05 09:08:07 becomes the
// reference 240405090807, and the BGM number is the CIF, the period 2403, the letter D and
// 05090807 (day, hour, minute, second). With the real clock the golden text could not match.
TOpcionesCusdec Opciones()
{
    TOpcionesCusdec o;
    o.FechaEnvio = QDate(2024, 4, 5);
    o.Ahora = QDateTime(QDate(2024, 4, 5), QTime(9, 8, 7));
    return o;
}

// The tipo decides the letter in the BGM number and in the header CST: D for Expedicion, A for
// Importacion.
TPeriodoIntrastat Periodo(const QString& caracter = "Normal", const QString& tipo = "Expedicion", int ejercicio = 2024)
{
    TPeriodoIntrastat p;
    p.TipoTransaccion = tipo;
    p.Ejercicio = ejercicio;
    p.Mes = 3;
    p.Caracter = caracter;
    return p;
}

// Lineas gets true as its last argument for the file, where the state GR comes out as EL;
// FormulariosFusionanSinCambiarElEstado passes false and keeps GR.
QStringList Segmentos(const TPeriodoIntrastat& p, const QList<TPartidaIntrastat>& items, bool reagrupar = true,
                      const TOpcionesCusdec& o = Opciones())
{
    return D::Segmentos(D::Lineas(items, p, reagrupar, true), p, Declarante(), o);
}

// Reads the file back and checks what holds for every interchange.
TInterchangeLeido Leido(const QStringList& segmentos)
{
    const QByteArray bytes = D::Contenido(segmentos);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.endsWith("'\r\n"));
    const TInterchangeLeido l = TInterchangeLeido::Leer(bytes);
    EXPECT_TRUE(l.Bien);
    // Element 0 is the tag, so the count is element 1. With no UNT, value() yields an empty text
    // and so 0, while ContadosMensaje gives -1, and the comparison still fails.
    const auto unt = l.Primero("UNT");
    EXPECT_EQ(unt.value(1).value(0).toInt(), l.ContadosMensaje());
    return l;
}

// The closing totals follow from the two lines: mass 14.5 + 0.4 = 14,9, invoiced 1500.5 + 200 =
// 1700,50, statistical 1650.25 + 200 = 1850,25. UNT counts the 41 segments from UNH to itself,
// leaving out UNB and UNZ, so a segment added to the message changes that number too. The first
// line travels by mode 3 and has no LOC+9; the second, by mode 1, has one.
const char* const kNormal =
    "UNB+UNOA:1+B12345678:ZZ+AEATADUE:ZZ+240405:0908+240405090807'\r\n"
    "UNH+240405090807+CUSDEC:1:921:UN:INT003'\r\n"
    "BGM+896+B123456782403D05090807+'\r\n"
    "CST++D:176'\r\n"
    "DTM+320:2403'\r\n"
    "DTM+137:240405'\r\n"
    "GIS+D:105'\r\n"
    "NAD+DT+B12345678+Nandu O?'Brien?+Co?: S.L.??:Calle Mayor 1:28001Madrid:Madrid'\r\n"
    "NAD+DO+DA'\r\n"
    "MOA+ZZZ::EUR'\r\n"
    "MOA+39:1700,50:EUR'\r\n"
    "UNS+D'\r\n"
    "CST+1+84713000:122++11:112+1:177'\r\n"
    "LOC+36+EL'\r\n"
    "LOC+27+ES'\r\n"
    "LOC+106+28'\r\n"
    "MEA+WT++KGM:14,5'\r\n"
    "MEA+AAE++NAR:5'\r\n"
    "TDT+2++3'\r\n"
    "MOA+38:1500,50'\r\n"
    "MOA+123:1650,25'\r\n"
    "TOD+++EXW'\r\n"
    "NAD+CN+DE123:148'\r\n"
    "CST+2+8471:122++11:112+1:177'\r\n"
    "LOC+36+FR'\r\n"
    "LOC+27+IT'\r\n"
    "LOC+106+28'\r\n"
    "LOC+9+0801'\r\n"
    "MEA+WT++KGM:0,4'\r\n"
    "MEA+AAE++NAR:0'\r\n"
    "TDT+2++1'\r\n"
    "MOA+38:200,00'\r\n"
    "MOA+123:200,00'\r\n"
    "TOD+++EXW'\r\n"
    "NAD+CN+FR9:148'\r\n"
    "UNS+S'\r\n"
    "CNT+2:2'\r\n"
    "CNT+18:14,9'\r\n"
    "CNT+19:5'\r\n"
    "CNT+20:1700,50'\r\n"
    "CNT+21:1850,25'\r\n"
    "UNT+41+240405090807'\r\n"
    "UNZ+1+240405090807'\r\n";
} // namespace

TEST(DeclaracionIntrastat, NormalFusionadaIgualAlFicheroEscritoAMano)
{
    const QStringList s = Segmentos(Periodo(), Items());
    // Compared as bytes, so the mark at the start, the line ends and the order of the segments
    // count as much as the values.
    EXPECT_EQ(D::Contenido(s), QByteArray("\xEF\xBB\xBF") + kNormal);
    const TInterchangeLeido l = Leido(s);
    // Released characters come back as the name was typed, accents dropped.
    EXPECT_EQ(l.Primero("NAD").value(3).value(0), "Nandu O'Brien+Co: S.L.?");
    EXPECT_EQ(l.Primero("NAD").value(3).value(2), "28001Madrid");
}

TEST(DeclaracionIntrastat, MismosBytesConCualquierLocale)
{
    const QByteArray antes = D::Contenido(Segmentos(Periodo(), Items()));
    // Spanish uses a decimal comma, so formatting or parsing that followed the locale would show
    // up here. If the system lacks the named locale, setlocale changes nothing and only Qt's
    // default varies.
    for (const char* nombre : {"C.UTF-8", "es_ES.UTF-8"}) {
        std::setlocale(LC_ALL, nombre);
        QLocale::setDefault(QLocale(QString::fromLatin1(nombre).section('.', 0, 0)));
        EXPECT_EQ(D::Contenido(Segmentos(Periodo(), Items())), antes) << nombre;
    }
    // Both locales belong to the whole process; left changed, they would reach the tests that run
    // afterwards.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
}

// The table pairs a generated declaration with segments that must and must not appear. Segments
// are compared whole, with their closing quote, so "RFF+ACW:'" in faltan catches only a reference
// written empty, and "CNT+20:0'" does not match "CNT+20:0,00'".
TEST(DeclaracionIntrastat, SegmentosSegunElCaso)
{
    TOpcionesCusdec prueba = Opciones();
    prueba.Prueba = true;
    TOpcionesCusdec previa = Opciones();
    // The earlier number is written as given, inner space included, in the RFF+ACW of the
    // correcting and the cancelling declaration.
    previa.DeclaracionPrevia = "B1234567824 03D";
    struct Caso
    {
        const char* nombre;
        QStringList segmentos;
        QStringList estan, faltan;
        // Number of item lines expected in the file. "Sin Operacion" expects 0 even when items are
        // passed in, and "sin fusion" expects 3 because items 1 and 2 stay apart.
        int grupos;
    } casos[] = {
        {"rectificativa", Segmentos(Periodo("Rectificativa"), Items(), true, previa),
         {"BGM+896+B123456782403D05090807+5'", "RFF+ACW:B1234567824 03D'"}, {"GIS+NIL:42'"}, 2},
        {"anulativa", Segmentos(Periodo("Anulativa"), Items(), true, previa),
         {"BGM+896+B123456782403D05090807+3'", "RFF+ACW:B1234567824 03D'"}, {}, 2},
        {"complementaria", Segmentos(Periodo("Complementaria"), Items()),
         {"BGM+896+B123456782403D05090807+'"}, {"RFF+ACW:'"}, 2},
        {"sin operacion sin items", Segmentos(Periodo("Sin Operacion"), {}),
         {"GIS+NIL:42'", "MOA+39:0:EUR'", "CNT+2:0'", "CNT+18:0'", "CNT+19:0'", "CNT+20:0,00'", "CNT+21:0,00'",
          "UNT+19+240405090807'"},
         {"RFF+ACW:'"}, 0},
        {"sin operacion con items", Segmentos(Periodo("Sin Operacion"), Items()),
         {"GIS+NIL:42'", "MOA+39:0:EUR'", "CNT+2:0'", "CNT+20:0'", "CNT+21:0'"}, {}, 0},
        {"prueba", Segmentos(Periodo(), Items(), true, prueba),
         {"UNB+UNOA:1+B12345678:ZZ+AEATADUE:ZZ+240405:0908+240405090807++++++1'"}, {}, 2},
        {"sin fusion", Segmentos(Periodo(), Items(), false),
         {"CST+1+84713000:122++11:112+1:177'", "CST+2+84713000:122++11:112+1:177'", "CST+3+8471:122++11:112+1:177'",
          "MEA+WT++KGM:12,5'", "CNT+2:3'", "CNT+18:14,9'"},
         {}, 3},
        {"2021 sin socio", Segmentos(Periodo("Normal", "Expedicion", 2021), Items()),
         {"DTM+320:2103'", "BGM+896+B123456782103D05090807+'"}, {"NAD+CN+DE123:148'", "NAD+CN+FR9:148'"}, 2},
        {"llegadas", Segmentos(Periodo("Normal", "Importacion"), Items()),
         {"CST++A:176'", "LOC+35+EL'", "LOC+47+28'", "LOC+11+0801'", "BGM+896+B123456782403A05090807+'"},
         {"NAD+CN+DE123:148'", "LOC+36+EL'", "LOC+9+0801'"}, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const QString& s : c.estan)
            EXPECT_TRUE(c.segmentos.contains(s)) << qPrintable(s) << "\n" << qPrintable(c.segmentos.join('\n'));
        for (const QString& s : c.faltan)
            EXPECT_FALSE(c.segmentos.contains(s)) << qPrintable(s);
        const TInterchangeLeido l = Leido(c.segmentos);
        int grupos = 0;
        // The header also has a CST segment, but its first element after the tag is empty
        // (CST++D:176), so only the numbered ones of the lines are counted.
        for (int i = 0; i < l.Segmentos.size(); ++i)
            grupos += l.Etiqueta(i) == "CST" && !l.Segmentos[i].value(1).value(0).isEmpty();
        EXPECT_EQ(grupos, c.grupos);
    }
}

TEST(DeclaracionIntrastat, PuertoSoloParaLosModos1y4)
{
    // "14" contains both accepted digits and must still give no port, so the mode has to match as
    // a whole; the empty mode gives none either.
    for (const QString modo : {"1", "4", "3", "14", ""}) {
        QList<TPartidaIntrastat> items{Partida(1, "8471", "FR", modo, 1, "1", 10, 10)};
        const QStringList s = Segmentos(Periodo(), items);
        EXPECT_EQ(s.contains("LOC+9+0801'"), modo == "1" || modo == "4") << qPrintable(modo);
        Leido(s);
    }
}

// The postcode and the town share one component of 35 characters: the 5 of "28001" leave 30 for
// the town, which ends at "San Lorenzo de El Escorial y A". The postcode comes first and so is
// never the part cut. Filling in the third party adds the NAD+AE segment, which the golden file,
// without one, lacks.
TEST(DeclaracionIntrastat, CodigoPostalEnteroYPoblacionCortada)
{
    TDeclaranteIntrastat d = Declarante();
    d.CodigoPostal = "28001";
    d.Poblacion = "San Lorenzo de El Escorial y Alrededores";
    d.NombreTercero = "Gestoria Lopez";
    d.CIFTercero = "B87654321";
    d.DireccionTercero = "Plaza 2";
    d.CodigoPostalTercero = "08001";
    d.PoblacionTercero = QString::fromUtf8("Sant Cugat del Vallès i Voltants Llunyans");
    d.ProvinciaTercero = "Barcelona";
    const QStringList s = D::Segmentos(D::Lineas(Items(), Periodo(), true, true), Periodo(), d, Opciones());
    EXPECT_TRUE(s.contains("NAD+DT+B12345678+Nandu O?'Brien?+Co?: S.L.??:Calle Mayor 1:"
                           "28001San Lorenzo de El Escorial y A:Madrid'"))
        << qPrintable(s.join('\n'));
    EXPECT_TRUE(s.contains("NAD+AE+B87654321+Gestoria Lopez:Plaza 2:08001Sant Cugat del Valles i Voltan:Barcelona'"))
        << qPrintable(s.join('\n'));
    Leido(s);
}

TEST(DeclaracionIntrastat, FormulariosFusionanSinCambiarElEstado)
{
    QList<TPartidaIntrastat> items = Items();
    // This item shares the goods code 8471 with item 4 but has no state, so it must stay a line of
    // its own instead of joining another.
    items << Partida(5, "8471", "", "3", 1, "1", 1, 1);
    const auto lineas = D::Lineas(items, Periodo(), true, false);
    // Fatal, because the checks below index up to lineas[2].
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_EQ(lineas[0].CodigoEstado, "GR");
    // The units are text in the item and are still added as numbers: "3" and "2" give "5".
    EXPECT_EQ(lineas[0].UnidadSuplementaria, "5");
    EXPECT_DOUBLE_EQ(*lineas[0].ImporteFacturado, 1500.5);
    EXPECT_EQ(lineas[2].CodigoEstado, "");
    EXPECT_EQ(lineas[2].Linea, 3);
    EXPECT_EQ(lineas[2].Caracter, "N");
}

TEST(DeclaracionIntrastat, ValoresYNumeros)
{
    EXPECT_EQ(D::Valor(QString::fromUtf8("ÁÉÍÓÚ ñ ç ü")), "AEIOU n c u");
    EXPECT_EQ(D::Valor("a'b+c:d?e"), "a?'b?+c?:d??e");
    // The limit counts characters as typed, before releasing: the first nine are kept and the plus
    // is dropped. In the next case the plus is the ninth, so it stays and its release makes the
    // result ten characters long; cutting after releasing could leave a lone "?" that would
    // swallow the separator behind it.
    EXPECT_EQ(D::Valor("123456789+", 9), "123456789");
    EXPECT_EQ(D::Valor("12345678+9", 9), "12345678?+");
    EXPECT_EQ(D::DosDecimales(1500), "1500,00");
    // A negative amount that rounds to zero loses its sign.
    EXPECT_EQ(D::DosDecimales(-0.001), "0,00");
    EXPECT_EQ(D::DosDecimales(-12.345), "-12,35");
    // Halves away from zero on the decimal typed, not on the float that holds it.
    EXPECT_EQ(D::DosDecimales(2.675), "2,68");
    // The double nearest to 1.005 lies slightly below it, so plain rounding of the binary value
    // would give 1,00.
    EXPECT_EQ(D::DosDecimales(1.005), "1,01");
    EXPECT_EQ(D::DosDecimales(-2.675), "-2,68");
    EXPECT_EQ(D::General(12.5), "12,5");
    EXPECT_EQ(D::General(3), "3");
    // The sum is held as 0.30000000000000004; the noise must not reach the file.
    EXPECT_EQ(D::General(0.1 + 0.2), "0,3");
    EXPECT_DOUBLE_EQ(D::Unidades("2,5"), 2.5);
    // Text that is no number counts as 0 units.
    EXPECT_DOUBLE_EQ(D::Unidades("x"), 0);
}

TEST_P(IntrastatTest, RangoDePartidasEscritoEnFichero)
{
    for (int n = 1; n <= 8; ++n)
        Item({n});
    // Number 6 now exists three times, as Normal, as Rectificativa and as an arrival. The last two
    // lie inside the range 5 to 7, so only the filters on character and type keep the result at
    // three items.
    Item({6, "Rectificativa"});
    Item({6, "Normal", "84713000", "FR", "3", 1, 100, 100, "1", "Importacion"});
    TPeriodoIntrastat p = Periodo();
    p.DesdePartida = 5;
    p.HastaPartida = 7;
    const auto items = TDeclaracionIntrastat(sesion->Database).Partidas(p);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].NumeroPartida, 5);
    EXPECT_EQ(items[2].NumeroPartida, 7);
    EXPECT_EQ(items[0].Descripcion, "Ordenadores");
    EXPECT_EQ(items[0].PaisOrigen, "");
    QTemporaryDir dir;
    const QString ruta = dir.filePath("INTRSTAT.TXT");
    const QStringList s = Segmentos(p, items);
    ASSERT_TRUE(D::GrabarFichero(ruta, s));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const TInterchangeLeido l = TInterchangeLeido::Leer(f.readAll());
    EXPECT_TRUE(l.Bien);
    // The three items are alike but for their number and merge into one line, so the first CNT
    // (CNT+2) says 1 and the net mass is 1 + 1 + 1 = 3.
    EXPECT_EQ(l.Primero("CNT").value(1).value(1), "1");
    EXPECT_EQ(l.Primero("MEA").value(3).value(1), "3");
    EXPECT_EQ(l.Primero("UNT").value(1).value(0).toInt(), l.ContadosMensaje());
    // A folder that does not exist makes the writing return false.
    EXPECT_FALSE(D::GrabarFichero(dir.filePath("no/existe/INTRSTAT.TXT"), s));
}

// A month of two items whose amounts have a third decimal 5: each amount and each total is
// rounded once, halves away from zero, on the decimal the column gave back.
TEST_P(IntrastatTest, ImportesConTercerDecimalRedondeadosAlCentimo)
{
    Item({1, "Normal", "84713000", "FR", "3", 1, 2.675, 1.005});
    // The other goods code keeps the two items from merging. The totals are added before rounding:
    // 2.675 + 1.005 = 3.68, whereas adding the rounded amounts 2,68 and 1,01 would give 3,69.
    Item({2, "Normal", "8471", "FR", "3", 1, 1.005, 2.675});
    const QStringList s = Segmentos(Periodo(), TDeclaracionIntrastat(sesion->Database).Partidas(Periodo()));
    const QStringList importes = s.filter(QRegularExpression("^(MOA|CNT\\+2[01])"));
    EXPECT_EQ(importes, QStringList({"MOA+ZZZ::EUR'", "MOA+39:3,68:EUR'", "MOA+38:2,68'", "MOA+123:1,01'",
                                     "MOA+38:1,01'", "MOA+123:2,68'", "CNT+20:3,68'", "CNT+21:3,68'"}));
    Leido(s);
}

INSTANTIATE_FOR_ENGINES(IntrastatTest);
