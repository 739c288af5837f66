/*
 * Builds the ten built-in report template rows, each a set of column names with Dutch text, and
 * hands them out as one shared read-only list. The raw UTF-8 literals come first; build() decodes
 * them, joins some of them and lays them out as Entry records, and toRow() turns each record into
 * a Row. DefaultReportTemplates::all() runs build() on its first call and returns the same list
 * from then on. The ##..## markers go into the rows unfilled. Several literals serve more than one
 * template, so one edit can change several reports.
 */
#include "app/db/default_report_templates.h"

#include <QStringList>

namespace dovalek {

namespace {

// The introductions carry the markers ##10## (client), ##11## (client's town),
// ##20## (date), ##22## (project), ##30## and ##31## (address and town) and
// ##50## (inspecting company); the verdict carries ##101## to ##110##. They
// stay in the text as they are wherever it goes.

const char* const kInleidingScope8Pi =
    "Deze rapportage betreft de periodieke inspectie (PI) van de elektrische laagspanningsinstallatie volgens de inspectiemethodiek SCIOS Scope 8. De inspectie richt zich op de veiligheid van personen en huisdieren en op het behoud van goederen, en beoordeelt of de installatie nog voldoet aan het rechtens verkregen niveau.\n"
    "\n"
    "De periodieke inspectie bestaat uit een visuele inspectie en uit metingen en beproevingen van de installatie(delen) die binnen de overeengekomen omvang vallen. Tekortkomingen worden geclassificeerd volgens het SCIOS informatieblad 22 en met een foto en een toelichting in dit rapport vastgelegd.\n"
    "\n"
    "In opdracht van  ##10## te ##11## is op  ##20## door [INSPECTIEBEDRIJF] afdeling Inspectie & Beheer de inspectie uitgevoerd. Deze inspectie is uitgevoerd in en op het pand aan de ##30## te ##31##. De inspectiewerkzaamheden zijn uitgevoerd volgens project ##22##.\n"
    "\n"
    "Dit rapport geeft de toestand van de installatie weer op het moment van de inspectie. Delen die niet bereikbaar waren of op verzoek van de opdrachtgever niet zijn geïnspecteerd, staan vermeld onder de omvang van de inspectie. Het herstel van de tekortkomingen blijft de verantwoordelijkheid van de eigenaar of beheerder.";

// Used by the Scope 8 EBI row alone. The second paragraph promises measurements besides the visual
// inspection; that row keeps both in a single list, with the measurements as items 47 to 53 of
// kVisueelScope8Ebi. Adjacent literals are joined with nothing between them, so the lone "\n"
// lines are what keep the paragraphs apart.
const char* const kInleidingScope8Ebi =
    "Deze rapportage betreft de eerste beoordeling van de elektrische laagspanningsinstallatie (EBI) volgens de inspectiemethodiek SCIOS Scope 8. Met deze beoordeling wordt de beginsituatie van de installatie vastgesteld: de installatie wordt getoetst aan de norm die gold ten tijde van de aanleg, als uitgangspunt voor de volgende periodieke inspecties.\n"
    "\n"
    "De beoordeling bestaat uit een uitgebreide visuele inspectie van de installatie(delen) die binnen de overeengekomen omvang vallen, aangevuld met de metingen en beproevingen die voor de beoordeling nodig zijn. Tekortkomingen worden geclassificeerd volgens het SCIOS informatieblad 22.\n"
    "\n"
    "In opdracht van  ##10## te ##11## is op  ##20## door [INSPECTIEBEDRIJF] afdeling Inspectie & Beheer de inspectie uitgevoerd. Deze inspectie is uitgevoerd in en op het pand aan de ##30## te ##31##. De inspectiewerkzaamheden zijn uitgevoerd volgens project ##22##.\n"
    "\n"
    "Dit rapport geeft de toestand van de installatie weer op het moment van de inspectie. Niet bereikbare of niet geïnspecteerde delen zijn vermeld onder de omvang van de inspectie. Het herstel van de tekortkomingen en het veilig gebruik van de installatie blijven de verantwoordelijkheid van de eigenaar of beheerder.";

// Shared by the Scope 10 and NTA 8220 rows, and the text names both, so wording meant for one also
// shows up in the other. The second paragraph sums up four aspects in the same order as the four
// lettered lists further down; when one of those lists is dropped or renamed, this sentence has to
// follow.
const char* const kInleidingScope10 =
    "Deze rapportage betreft de inspectie van het elektrisch materieel op brandrisico volgens de inspectiemethodiek SCIOS Scope 10, die is gebaseerd op de NTA 8220. Het doel is het tijdig onderkennen van gebreken aan elektrisch materieel die tot brand kunnen leiden, zodat deze worden hersteld voordat schade ontstaat.\n"
    "\n"
    "Bij de inspectie wordt het elektrisch materieel beoordeeld op de bedrijfsomstandigheden, de wederzijdse beïnvloeding, de uitwendige invloeden en het automatisch uitschakelen van de voeding. Waar nodig wordt dit aangevuld met thermografisch onderzoek en metingen. Bevindingen worden geclassificeerd volgens het SCIOS informatieblad 22.\n"
    "\n"
    "In opdracht van  ##10## te ##11## is op  ##20## door ##50##. afdeling Inspectie & Beheer de inspectie uitgevoerd. Deze inspectie is uitgevoerd in en op het pand aan de ##30## te ##31##. De inspectiewerkzaamheden zijn uitgevoerd volgens project ##22##.\n"
    "\n"
    "Dit rapport geeft de toestand van het elektrisch materieel weer op het moment van de inspectie. Niet bereikbare of niet geïnspecteerde delen zijn vermeld onder de omvang van de inspectie. Het herstel van de tekortkomingen blijft de verantwoordelijkheid van de eigenaar of beheerder.";

// Serves both the PI and the EBI row of Scope 12. That works because the text speaks of an
// inspection without saying whether it is the periodic one or the first assessment; the report
// title and the verdict make that difference.
const char* const kInleidingScope12 =
    "Deze rapportage betreft de inspectie van de zonnestroominstallatie volgens de inspectiemethodiek SCIOS Scope 12. De inspectie beoordeelt de veiligheid voor personen en goederen en het brandrisico, van de zonnepanelen en de DC-bekabeling op het dak tot en met de omvormers en de aansluiting op de elektrische installatie van het gebouw.\n"
    "\n"
    "De inspectie bestaat uit een visuele beoordeling van de montage, de bekabeling en de componenten, en uit metingen en beproevingen van het AC-gedeelte en het DC-gedeelte van de installatie. Tekortkomingen worden geclassificeerd volgens het SCIOS informatieblad 22 en met een foto en een toelichting in dit rapport vastgelegd.\n"
    "\n"
    "In opdracht van  ##10## te ##11## is op  ##20## door ##50##. afdeling Inspectie & Beheer de inspectie uitgevoerd. Deze inspectie is uitgevoerd in en op het pand aan de ##30## te ##31##. De inspectiewerkzaamheden zijn uitgevoerd volgens project ##22##.\n"
    "\n"
    "Dit rapport geeft de toestand van de installatie weer op het moment van de inspectie. Delen die niet veilig bereikbaar waren, zoals panelen op steile of kwetsbare daken, zijn vermeld onder de omvang van de inspectie. Het herstel van de tekortkomingen blijft de verantwoordelijkheid van de eigenaar.";

// The paragraph with the client, date and address markers stands second here, while the Scope
// introductions have it third. Whatever fills the markers therefore has to search for the marker
// itself and can't count paragraphs.
const char* const kInleidingNen3140 =
    "Deze rapportage betreft de inspectie van de elektrische installatie volgens de NEN 3140, de norm voor de bedrijfsvoering van elektrische installaties. De werkgever is verplicht de elektrische installaties en arbeidsmiddelen periodiek te laten inspecteren, zodat de veiligheid van werknemers en derden is gewaarborgd.\n"
    "\n"
    "In opdracht van  ##10## te ##11## is op  ##20## door [INSPECTIEBEDRIJF] afdeling Inspectie & Beheer de inspectie uitgevoerd. Deze inspectie is uitgevoerd in en op het pand aan de ##30## te ##31##. De inspectiewerkzaamheden zijn uitgevoerd volgens project ##22##.\n"
    "\n"
    "De inspectie bestaat uit een visuele inspectie en uit metingen en beproevingen. Tekortkomingen worden geclassificeerd en met een toelichting in dit rapport vastgelegd. Dit rapport geeft de toestand weer op het moment van de inspectie; niet bereikbare of niet geïnspecteerde delen zijn vermeld onder de omvang.";

// Written out in full for the combined row, not assembled from the Scope 8 and Scope 10
// introductions, so a change to either of those must be repeated here by hand. The lists of the
// combined row work the other way: build() joins them from the shared texts and they follow such a
// change by themselves.
const char* const kInleidingScope8Pi10 =
    "Deze rapportage betreft de gecombineerde inspectie van de elektrische laagspanningsinstallatie volgens de inspectiemethodiek SCIOS Scope 8 (periodieke inspectie) en van het elektrisch materieel op brandrisico volgens de inspectiemethodiek SCIOS Scope 10. Beide inspecties zijn in één bezoek uitgevoerd en in dit rapport vastgelegd.\n"
    "\n"
    "Het Scope 8-deel beoordeelt of de installatie voldoet aan het rechtens verkregen niveau en veilig is voor personen, huisdieren en goederen. Het Scope 10-deel richt zich op gebreken aan elektrisch materieel die kunnen leiden tot brand, beoordeeld op bedrijfsomstandigheden, wederzijdse beïnvloeding, uitwendige invloeden en het automatisch uitschakelen van de voeding. Bevindingen worden geclassificeerd volgens het SCIOS informatieblad 22.\n"
    "\n"
    "In opdracht van  ##10## te ##11## is op  ##20## door ##50##. afdeling Inspectie & Beheer de inspectie uitgevoerd. Deze inspectie is uitgevoerd in en op het pand aan de ##30## te ##31##. De inspectiewerkzaamheden zijn uitgevoerd volgens project ##22##.\n"
    "\n"
    "Dit rapport geeft de toestand van de installatie en het elektrisch materieel weer op het moment van de inspectie. Niet bereikbare of niet geïnspecteerde delen zijn vermeld onder de omvang van de inspectie. Het herstel van de geconstateerde tekortkomingen en het veilig gebruik van de installatie tot de volgende inspectie blijven de verantwoordelijkheid van de eigenaar of beheerder.";

// Shared by both NEN 1010 rows, so it names the norm without an edition; the edition appears in
// the report title and in the toelichting text of each row. It ends with a line break and an empty
// line, where the other introductions stop at their last full stop, and those breaks go into the
// row too.
const char* const kInleidingNen1010 =
    "Naar aanleiding van het uitvoeren van elektrotechnische werkzaamheden is de elektrische installatie geïnspecteerd. Met dit rapport wordt aangeven of de installatie die geïnstalleerd is, voldoet aan de NEN 1010.\n"
    "\n"
    "In opdracht van  ##10## te ##11## is op  ##20## door ##50##. afdeling Inspectie & Beheer de inspectie uitgevoerd. Deze inspectie is uitgevoerd in en op het pand aan de ##30## te ##31##. De inspectiewerkzaamheden zijn uitgevoerd volgens project ##22##.\n"
    "\n";

// Numbers and tabs are part of the text, so adding or removing an item means renumbering the rest
// by hand. This list ends with a line break, which the other numbered and lettered lists don't.
// build() counts on it for the combined row: it appends one more "\n", and the two together leave
// an empty line between item 18 and the next heading. Without this break that empty line would
// vanish.
const char* const kVisueelScope8Pi =
    "1.\tAanwezigheid en actualiteit van installatietekeningen, schema's en overige documentatie van de installatie;\n"
    "2.\tBereikbaarheid van verdeelinrichtingen, schakelaars en beveiligingstoestellen voor bediening en onderhoud;\n"
    "3.\tAanduiding en codering van stroomketens, beveiligingstoestellen, schakelaars en aansluitklemmen;\n"
    "4.\tKeuze en instelling van de beveiligingen tegen overbelasting en kortsluiting in verhouding tot de leidingdoorsnede;\n"
    "5.\tAanwezigheid van aardlekbeveiliging waar deze is voorgeschreven;\n"
    "6.\tBescherming tegen direct aanraken: afdekkingen, omhulsels en isolatie van actieve delen zijn compleet en onbeschadigd;\n"
    "7.\tStaat van leidingen, kabels en leidingsystemen, met bevestiging, trekontlasting en mechanische bescherming;\n"
    "8.\tDeugdelijkheid van aansluitingen en verbindingen, zonder sporen van oververhitting, verkleuring of losse contacten;\n"
    "9.\tAanwezigheid en aansluiting van beschermingsleidingen, hoofdaardrail, hoofdvereffening en aanvullende vereffening;\n"
    "10.\tJuiste kleurcodering van nul- en beschermingsleidingen;\n"
    "11.\tGeschiktheid van het materieel voor de uitwendige invloeden ter plaatse (vocht, stof, temperatuur, mechanische belasting);\n"
    "12.\tStaat van wandcontactdozen, schakelaars, verlichtingsarmaturen en vast aangesloten verbruikers;\n"
    "13.\tBrandwerende afdichting van doorvoeringen waar leidingen een brandscheiding passeren;\n"
    "14.\tAfwezigheid van brandbare opslag en vervuiling in en rond verdeelinrichtingen;\n"
    "15.\tAanwezigheid van waarschuwingsborden, veiligheidsaanduidingen en de nominale gegevens op verdeelinrichtingen;\n"
    "16.\tWijzigingen en uitbreidingen sinds de vorige inspectie en de verwerking daarvan in de documentatie;\n"
    "17.\tUitvoering van de installatie in ruimten met bad of douche en in andere ruimten met een verhoogd risico;\n"
    "18.\tAanwezigheid van de vereiste scheidingsmogelijkheden bij vast aangesloten toestellen en machines.\n";

// Fills the metingen column of the Scope 8 PI row, and in the combined row it is appended to the
// visual checks under its own heading. It has no line break at the end, so build() adds one there.
const char* const kMetingenScope8Pi =
    "1.\tDoorgaande verbinding van beschermingsleidingen en vereffeningsleidingen;\n"
    "2.\tIsolatieweerstand van de stroomketens ten opzichte van aarde;\n"
    "3.\tSpreidingsweerstand van de aardelektrode bij een TT-stelsel;\n"
    "4.\tImpedantie van de foutlus en de kortsluitstroom aan het einde van de stroomketens;\n"
    "5.\tWerking en aanspreektijd van de aardlekschakelaars bij de nominale aanspreekstroom;\n"
    "6.\tBeproeving van de werking van schakel- en beveiligingstoestellen;\n"
    "7.\tControle van de polariteit en de fasevolgorde;\n"
    "8.\tThermografisch onderzoek van verdeelinrichtingen onder belasting, waar dit is overeengekomen;\n"
    "9.\tMeting van de spanning en de belasting per fase in de hoofdverdeelinrichting;\n"
    "10.\tControle van de werking van de testknop van iedere aardlekschakelaar;\n"
    "11.\tBeproeving van de werking van de noodschakelaars en de vergrendelingen, waar aanwezig;\n"
    "12.\tVastleggen van de meetwaarden met het gebruikte meetinstrument in de meetstaat van dit rapport.";

// One list for the whole first assessment: the Scope 8 EBI row leaves its metingen columns empty,
// so the measurements (47 to 53) and the reporting points (55 and 56) have to stay in here or they
// drop out of that template. The word before the colon groups the items, as in "Leidingen:" for 19
// to 23, and is plain text. A new item in the middle of a group shifts all later numbers.
const char* const kVisueelScope8Ebi =
    "1.\tDocumentatie: aanwezigheid van installatietekeningen, eendraadschema's en de gegevens van de aansluiting op het net;\n"
    "2.\tDocumentatie: overeenstemming van de schema's met de aangetroffen situatie in de verdeelinrichtingen;\n"
    "3.\tAansluiting: staat en bereikbaarheid van de hoofdaansluiting, de meteropstelling en de hoofdschakelaar;\n"
    "4.\tAansluiting: aanwezigheid van de vereiste scheidingsmogelijkheid van de gehele installatie;\n"
    "5.\tAardingsstelsel: vaststellen van het stelsel (TN-S, TN-C-S of TT) en de uitvoering van de hoofdaardrail;\n"
    "6.\tAardingsstelsel: aansluiting van de aardelektrode en de beschermingsleiding naar de hoofdaardrail;\n"
    "7.\tVereffening: aansluiting van de hoofdvereffening op gas-, water- en cv-leidingen en op metalen constructiedelen;\n"
    "8.\tVereffening: aanvullende vereffening in ruimten met bad of douche en in andere ruimten met een verhoogd risico;\n"
    "9.\tVerdeelinrichtingen: opstelling, bereikbaarheid en vrije ruimte voor bediening en onderhoud;\n"
    "10.\tVerdeelinrichtingen: mechanische staat van kast, deuren, afdekplaten en blindplaten;\n"
    "11.\tVerdeelinrichtingen: bescherming tegen direct aanraken met de afdekkingen geplaatst;\n"
    "12.\tVerdeelinrichtingen: aanduiding van de groepen en van de aangesloten verbruikers;\n"
    "13.\tVerdeelinrichtingen: vermelding van de nominale gegevens en de fabrikant op een typeplaat;\n"
    "14.\tBeveiligingstoestellen: keuze van het type, de nominale stroom en de karakteristiek per groep;\n"
    "15.\tBeveiligingstoestellen: afstemming op de doorsnede en de legwijze van de aangesloten leidingen;\n"
    "16.\tBeveiligingstoestellen: voldoende kortsluitvastheid ten opzichte van de kortsluitstroom ter plaatse;\n"
    "17.\tAardlekbeveiliging: aanwezigheid van aardlekschakelaars op de groepen waarvoor deze zijn voorgeschreven;\n"
    "18.\tAardlekbeveiliging: verdeling van de groepen over de aardlekschakelaars en de aanwezigheid van een testknop;\n"
    "19.\tLeidingen: keuze van het kabeltype voor de legwijze en de omgeving;\n"
    "20.\tLeidingen: bevestiging, ondersteuning en trekontlasting bij invoeringen in kasten en dozen;\n"
    "21.\tLeidingen: mechanische bescherming op plaatsen waar beschadiging kan optreden;\n"
    "22.\tLeidingen: staat van de isolatie, zonder beschadiging, verkleuring of tekenen van veroudering;\n"
    "23.\tLeidingen: kleurcodering van fase-, nul- en beschermingsleidingen;\n"
    "24.\tVerbindingen: deugdelijkheid van klemmen en lasdozen, die bereikbaar en afgedekt zijn;\n"
    "25.\tVerbindingen: afwezigheid van sporen van oververhitting, vonkvorming of losse contacten;\n"
    "26.\tSchakelmateriaal: staat en bevestiging van schakelaars en wandcontactdozen;\n"
    "27.\tSchakelmateriaal: aanwezigheid van randaarde of aardcontact waar dit is vereist;\n"
    "28.\tSchakelmateriaal: enkelpolige schakelaars in de faseleiding en niet in de nulleiding;\n"
    "29.\tVerlichting: staat, bevestiging en aansluiting van de verlichtingsarmaturen;\n"
    "30.\tVerlichting: voldoende afstand van armaturen en lampen tot brandbare materialen;\n"
    "31.\tVaste verbruikers: aansluiting van boilers, kookplaten, pompen, motoren en andere vast aangesloten toestellen;\n"
    "32.\tVaste verbruikers: aanwezigheid van een werkschakelaar of een scheidingsmogelijkheid bij het toestel;\n"
    "33.\tUitwendige invloeden: beschermingsgraad (IP-codering) van het materieel in vochtige, stoffige en buitenruimten;\n"
    "34.\tUitwendige invloeden: geschiktheid van het materieel voor de omgevingstemperatuur en de mechanische belasting;\n"
    "35.\tBijzondere ruimten: uitvoering van de installatie in ruimten met bad of douche volgens de zone-indeling;\n"
    "36.\tBijzondere ruimten: uitvoering van de installatie in bedrijfsruimten, werkplaatsen en opslagruimten;\n"
    "37.\tBrandveiligheid: afdichting van doorvoeringen door brandscheidingen;\n"
    "38.\tBrandveiligheid: afwezigheid van brandbare opslag in en nabij verdeelinrichtingen;\n"
    "39.\tBrandveiligheid: geen overbelaste contactdozen, verlengsnoeren of tijdelijke voorzieningen als vaste aansluiting;\n"
    "40.\tBuiteninstallatie: uitvoering en bescherming van buitenverlichting, buitencontactdozen en leidingen in de grond;\n"
    "41.\tNoodvoorzieningen: aanwezigheid en bereikbaarheid van de noodschakelaars waar deze zijn vereist;\n"
    "42.\tVeiligheidsaanduidingen: waarschuwingsborden bij verdeelinrichtingen en bij delen met een afwijkende spanning;\n"
    "43.\tOnderhoud: zichtbare tekenen van achterstallig onderhoud, vervuiling of ongedierte in de installatie;\n"
    "44.\tWijzigingen: herkenbaarheid van latere uitbreidingen en de kwaliteit van de uitvoering daarvan;\n"
    "45.\tAansluitpunten voor laden van elektrische voertuigen: beveiliging, aardlekbeveiliging en aansluiting;\n"
    "46.\tZonnestroom en opwekking: aanwezigheid van een aanduiding van de teruglevering en een scheidingsmogelijkheid;\n"
    "47.\tMetingen: doorgaande verbinding van de beschermingsleidingen naar de aansluitpunten;\n"
    "48.\tMetingen: isolatieweerstand van de groepen ten opzichte van aarde;\n"
    "49.\tMetingen: impedantie van de foutlus en de aanspreektijd van de aardlekschakelaars;\n"
    "50.\tMetingen: spreidingsweerstand van de aardelektrode bij een TT-stelsel;\n"
    "51.\tMetingen: beproeving van de werking van schakel- en beveiligingstoestellen en van de testknoppen;\n"
    "52.\tMetingen: polariteit van de aansluitingen en fasevolgorde bij driefasige wandcontactdozen;\n"
    "53.\tMetingen: thermografisch onderzoek van de verdeelinrichtingen onder belasting, waar dit is overeengekomen;\n"
    "54.\tBijzondere installaties: uitvoering van liften, roltrappen, brandmeld- en ontruimingsinstallaties voor zover aangesloten;\n"
    "55.\tRapportage: vastleggen van de bevindingen met foto, locatie, classificatie en toelichting;\n"
    "56.\tRapportage: vastleggen van de delen die niet bereikbaar waren of op verzoek van de opdrachtgever niet zijn geïnspecteerd.";

// The first of four lettered lists that together make up the Scope 10 method, used by the Scope
// 10, NTA 8220 and combined rows. The first two rows give each list a column of its own, this one
// being visuele_inspectie; the combined row puts all four in its metingen column. Lettering
// restarts at a) in each list, so "b)" means nothing without its heading.
const char* const kBedrijfsomstandigheden =
    "a)\tHet materieel is geschikt voor de belasting en de bedrijfsduur waaraan het in de praktijk wordt blootgesteld;\n"
    "b)\tEr zijn geen zichtbare tekenen van oververhitting, zoals verkleuring, vervorming, smeltsporen of brandsporen;\n"
    "c)\tDe nominale gegevens van het materieel passen bij de aangesloten verbruikers;\n"
    "d)\tHet materieel wordt gebruikt volgens de bestemming en volgens de gebruiksinstructies van de fabrikant.";

// Second of the four lists. In the Scope 10 and NTA 8220 rows it sits in the metingen column
// although it describes no measurements: for these schemes the columns are just consecutive slots,
// and the title stored beside the list tells what it holds.
const char* const kWederzijdseBeinvloeding =
    "a)\tWarmte ontwikkelend materieel staat op voldoende afstand van brandbare materialen;\n"
    "b)\tLeidingen en kabels worden niet door andere installaties of materieel verwarmd of beschadigd;\n"
    "c)\tAansluitingen en verbindingen ondervinden geen ontoelaatbare trek- of drukkrachten;\n"
    "d)\tMaterieel van verschillende installaties beïnvloedt elkaar niet op een onveilige wijze;\n"
    "e)\tWarmteafvoer van materieel in kasten en omkastingen wordt niet door andere objecten belemmerd.";

// Third of the four lists, kept in the aanvullend_onderzoek column of the Scope 10 and NTA 8220
// rows. It runs from a) to r), so eight more points fit before the single letters run out.
const char* const kUitwendigeInvloeden =
    "a)\tHet materieel is geschikt voor de omgevingstemperatuur ter plaatse;\n"
    "b)\tHet materieel heeft een beschermingsgraad die past bij de aanwezigheid van water en vocht;\n"
    "c)\tHet materieel heeft een beschermingsgraad die past bij de aanwezigheid van stof en vuil;\n"
    "d)\tIn ruimten met brandbare stoffen of stof is materieel toegepast dat daarvoor is bestemd;\n"
    "e)\tCorrosieve of verontreinigende stoffen tasten het materieel en de leidingen niet aan;\n"
    "f)\tHet materieel is bestand tegen de mechanische belasting, zoals stoten, trillingen en schokken;\n"
    "g)\tLeidingen zijn beschermd tegen beschadiging door verkeer, opslag of werkzaamheden;\n"
    "h)\tPlanten, schimmels, ongedierte en dieren vormen geen gevaar voor het materieel;\n"
    "i)\tMaterieel in de buitenlucht is bestand tegen zonnestraling en weersinvloeden;\n"
    "j)\tDe gebruiksomstandigheden zijn sinds de aanleg niet gewijzigd op een wijze die het risico vergroot;\n"
    "k)\tDoorvoeringen door brandscheidingen zijn na het aanbrengen van leidingen weer brandwerend afgedicht;\n"
    "l)\tRond verdeelinrichtingen en warmte ontwikkelend materieel is geen brandbare opslag aanwezig;\n"
    "m)\tThermografisch onderzoek toont geen ontoelaatbare temperatuurverschillen aan verbindingen;\n"
    "n)\tVerlengsnoeren en tijdelijke voorzieningen worden niet als vaste aansluiting gebruikt;\n"
    "o)\tHet materieel is schoon en vrij van stofophopingen die tot brand kunnen leiden;\n"
    "p)\tLeidingen in de buitenlucht en in de grond zijn beschermd tegen vorst, vocht en graafwerkzaamheden;\n"
    "q)\tMaterieel in ruimten met dieren is bestand tegen vocht, ammoniak en aanvreten door knaagdieren;\n"
    "r)\tBevindingen zijn vastgelegd met een foto, de locatie en de classificatie.";

// Last of the four lists, kept in the lijst4 column of the Scope 10 and NTA 8220 rows. It also
// closes the joined text of the combined row, where nothing is appended after it, so a line break
// added here would end up at the end of that column.
const char* const kAutomatischUitschakelen =
    "a)\tDe beveiligingen zijn afgestemd op de doorsnede van de aangesloten leidingen;\n"
    "b)\tDe foutstroom bereikt de waarde die nodig is om de beveiliging tijdig te laten aanspreken;\n"
    "c)\tDe aardlekschakelaars spreken aan binnen de voorgeschreven tijd;\n"
    "d)\tDe beschermingsleidingen zijn doorgaand verbonden met de aardingsvoorziening;\n"
    "e)\tDe isolatieweerstand van de stroomketens is voldoende.";

// Covers the general part of the periodic solar inspection. The checks on cabling and connectors
// are in kAcDcScope12Pi, which the same row stores as a second list, whereas the first assessment
// has both kinds of checks in kVisueelScope12Ebi.
const char* const kVisueelScope12Pi =
    "1.\tAanwezigheid van de documentatie: eendraadschema, stringplan, legplan en de gegevens van panelen en omvormers;\n"
    "2.\tMontage van het opstelsysteem en de bevestiging aan de dakconstructie volgens de voorschriften van de fabrikant;\n"
    "3.\tStaat van de panelen: geen breuk, delaminatie, verkleuring of beschadiging van de achterzijde;\n"
    "4.\tVrije ruimte rond de panelen voor ventilatie en de afstand tot brandbare dakbedekking;\n"
    "5.\tBereikbaarheid van de installatie voor inspectie en onderhoud en de aanwezigheid van valbeveiliging;\n"
    "6.\tAanduiding van de installatie bij de aansluiting en bij de verdeelinrichting met een waarschuwingsbord;\n"
    "7.\tAanwezigheid van een DC-scheider bij de omvormer of een vergelijkbare voorziening;\n"
    "8.\tOpstelling van de omvormer met voldoende koeling en op een niet-brandbare ondergrond;\n"
    "9.\tBescherming tegen blikseminslag en overspanning, waar deze is voorzien;\n"
    "10.\tStaat en bereikbaarheid van aansluitkasten en combinerboxen;\n"
    "11.\tDoorvoeringen door dak en gevel zijn waterdicht en, waar nodig, brandwerend afgedicht;\n"
    "12.\tAanwezigheid van een instructie voor het veilig uitschakelen van de installatie bij calamiteiten.";

// Belongs to the periodic inspection only. Some items also occur word for word in
// kVisueelScope12Ebi, for example item 1 here and item 10 there; they are separate copies, so a
// correction has to be made in both.
const char* const kAcDcScope12Pi =
    "1.\tKeuze en bevestiging van de DC-bekabeling en de bescherming tegen UV-straling en beschadiging;\n"
    "2.\tDeugdelijkheid en gelijk type van de DC-connectoren aan beide zijden van een verbinding;\n"
    "3.\tScheiding van de AC- en DC-bekabeling en de doorvoering door dak en gevel;\n"
    "4.\tAansluiting en beveiliging van de AC-zijde van de omvormer in de verdeelinrichting;\n"
    "5.\tAansluiting van de vereffening van het opstelsysteem en de metalen delen;\n"
    "6.\tBescherming van de bekabeling tegen scherpe randen en tegen knaagdieren en vogels;\n"
    "7.\tBevestiging van kabels onder de panelen, zonder doorhangen of contact met het dak;\n"
    "8.\tAanduiding van de AC- en DC-leidingen en van de scheiders.";

// Shared by the PI and EBI rows of Scope 12, so the items have to suit a first assessment as well
// as a periodic inspection. An item meant for one of the two needs a list of its own.
const char* const kMetingenAc =
    "1.\tDoorgaande verbinding van de beschermingsleiding van de omvormer naar de hoofdaardrail;\n"
    "2.\tDoorgaande verbinding van de vereffeningsleidingen van het opstelsysteem en de metalen frames;\n"
    "3.\tIsolatieweerstand van de AC-leiding tussen omvormer en verdeelinrichting ten opzichte van aarde;\n"
    "4.\tImpedantie van de foutlus op het aansluitpunt van de omvormer;\n"
    "5.\tBerekening van de kortsluitstroom op het aansluitpunt en de toetsing aan de beveiliging;\n"
    "6.\tKeuze van de beveiliging van de omvormergroep in verhouding tot de nominale uitgangsstroom;\n"
    "7.\tWerking en aanspreektijd van de aardlekschakelaar van de omvormergroep, waar deze is voorgeschreven;\n"
    "8.\tType van de aardlekschakelaar in verhouding tot de gelijkstroomcomponent die de omvormer kan veroorzaken;\n"
    "9.\tSpanning op het aansluitpunt in bedrijf en bij uitgeschakelde omvormer;\n"
    "10.\tBeproeving van de netbeveiliging van de omvormer: de omvormer schakelt af bij het wegvallen van het net;\n"
    "11.\tBeproeving van de werking van de werkschakelaar of de scheider aan de AC-zijde;\n"
    "12.\tControle van de fasevolgorde bij driefasige omvormers;\n"
    "13.\tThermografisch onderzoek van de AC-aansluitingen in de verdeelinrichting onder belasting;\n"
    "14.\tControle van de aanduiding van de omvormergroep in de verdeelinrichting;\n"
    "15.\tControle van de instellingen van de omvormer volgens de eisen van de netbeheerder;\n"
    "16.\tControle van de opbrengstregistratie en de foutmeldingen van de omvormer;\n"
    "17.\tControle van de aansluiting van de overspanningsbeveiliging aan de AC-zijde, waar deze is toegepast;\n"
    "18.\tControle van de bevestiging en de aanduiding van de kWh-meter voor de opgewekte energie, waar aanwezig;\n"
    "19.\tBeproeving van de werking van de aardlekbewaking in de omvormer volgens de opgave van de fabrikant;\n"
    "20.\tBeoordeling van de meetwaarden aan de grenswaarden van de norm en de gegevens van de fabrikant;\n"
    "21.\tVastleggen van de meetwaarden met het gebruikte meetinstrument in de meetstaat van dit rapport.";

// Also shared by both Scope 12 rows, and in both it fills the lijst4 column under the last of the
// four solar titles.
const char* const kMetingenDc = "1.\tNullastspanning (Uoc) per string en vergelijking met de verwachte waarde;\n"
                                "2.\tKortsluitstroom (Isc) per string bij de gemeten instraling;\n"
                                "3.\tIsolatieweerstand van de DC-bekabeling ten opzichte van aarde (Riso);\n"
                                "4.\tPolariteit van de strings voor het aansluiten op de omvormer;\n"
                                "5.\tInstraling en celtemperatuur tijdens de metingen;\n"
                                "6.\tWerkstroom per string in bedrijf en vergelijking van de strings onderling;\n"
                                "7.\tDoorgaande verbinding van de vereffening van het opstelsysteem en de frames;\n"
                                "8.\tWerking van de DC-scheider en van de beveiligingen aan de DC-zijde;\n"
                                "9.\tBeoordeling van de meetwaarden aan de gegevens van de fabrikant van de panelen;\n"
                                "10.\tThermografisch onderzoek van panelen, connectoren en aansluitkasten.";

// The first assessment begins with design documents (items 1 and 2), which the periodic list
// doesn't ask for in this form, and then mixes general checks with cabling checks that the
// periodic row keeps in kAcDcScope12Pi. Where the wording agrees, as in item 8 here and item 7 of
// kVisueelScope12Pi, the text is a copy and not a reference.
const char* const kVisueelScope12Ebi =
    "1.\tOvereenstemming van de installatie met het ontwerp, het stringplan en het legplan;\n"
    "2.\tAanwezigheid van de constructieberekening en het ballastplan van het opstelsysteem;\n"
    "3.\tMontage van het opstelsysteem en de bevestiging aan de dakconstructie volgens de voorschriften van de fabrikant;\n"
    "4.\tStaat van de panelen na de montage: geen breuk, beschadiging of vervuiling;\n"
    "5.\tVrije ruimte rond de panelen voor ventilatie en de afstand tot brandbare dakbedekking;\n"
    "6.\tBereikbaarheid van de installatie voor inspectie en onderhoud en de aanwezigheid van valbeveiliging;\n"
    "7.\tAanduiding van de installatie bij de aansluiting en bij de verdeelinrichting met een waarschuwingsbord;\n"
    "8.\tAanwezigheid van een DC-scheider bij de omvormer of een vergelijkbare voorziening;\n"
    "9.\tOpstelling van de omvormer met voldoende koeling en op een niet-brandbare ondergrond;\n"
    "10.\tKeuze en bevestiging van de DC-bekabeling en de bescherming tegen UV-straling en beschadiging;\n"
    "11.\tDeugdelijkheid en gelijk type van de DC-connectoren aan beide zijden van een verbinding;\n"
    "12.\tAansluiting van de vereffening van het opstelsysteem en de metalen delen;\n"
    "13.\tDoorvoeringen door dak en gevel zijn waterdicht en, waar nodig, brandwerend afgedicht;\n"
    "14.\tScheiding van de AC- en DC-bekabeling en de bescherming tegen scherpe randen en knaagdieren;\n"
    "15.\tAansluiting en beveiliging van de AC-zijde van de omvormer in de verdeelinrichting;\n"
    "16.\tAanwezigheid van een instructie voor het veilig uitschakelen van de installatie bij calamiteiten.";

// Closing steps that belong to a first assessment alone: item 3 records the measured values as the
// starting point for later periodic inspections, so the PI row has no counterpart.
const char* const kAfrondingScope12Ebi =
    "1.\tOverdracht van de documentatie aan de eigenaar;\n"
    "2.\tInstructie van de eigenaar over het veilig uitschakelen van de installatie;\n"
    "3.\tVastleggen van de meetwaarden als uitgangspunt voor de periodieke inspecties;\n"
    "4.\tAdvies over de termijn van de eerste periodieke inspectie van de installatie.";

// Used by the NEN 3140 row, which, unlike the other rows, also fills the toelichting column of its
// visual and measurement lists with a short label.
const char* const kVisueelNen3140 =
    "1.\tToestand van de verdeelinrichtingen, de afdekkingen en de aanduidingen;\n"
    "2.\tBescherming tegen direct aanraken van actieve delen;\n"
    "3.\tKeuze en instelling van de beveiligingstoestellen;\n"
    "4.\tStaat van leidingen, kabels, aansluitingen en verbindingen;\n"
    "5.\tAanwezigheid en aansluiting van beschermingsleidingen en vereffening;\n"
    "6.\tGeschiktheid van het materieel voor de uitwendige invloeden ter plaatse;\n"
    "7.\tStaat van schakelmateriaal, wandcontactdozen en verlichting;\n"
    "8.\tAanwezigheid van de installatiedocumentatie en de veiligheidsaanduidingen;\n"
    "9.\tBereikbaarheid van het materieel voor bediening en onderhoud;\n"
    "10.\tAanwezigheid van aardlekbeveiliging waar deze is voorgeschreven;\n"
    "11.\tBrandwerende afdichting van doorvoeringen door brandscheidingen;\n"
    "12.\tAfwezigheid van brandbare opslag in en nabij verdeelinrichtingen;\n"
    "13.\tWijzigingen sinds de vorige inspectie en de verwerking daarvan in de documentatie.";

// Close to kMetingenScope8Pi in content but shorter and ordered differently, so item numbers can't
// be carried over from one to the other. Measuring the voltage, for example, is item 7 here and
// item 9 there.
const char* const kMetingenNen3140 =
    "1.\tDoorgaande verbinding van de beschermingsleidingen;\n"
    "2.\tIsolatieweerstand van de stroomketens ten opzichte van aarde;\n"
    "3.\tImpedantie van de foutlus en de kortsluitstroom;\n"
    "4.\tWerking en aanspreektijd van de aardlekschakelaars;\n"
    "5.\tSpreidingsweerstand van de aardelektrode bij een TT-stelsel;\n"
    "6.\tBeproeving van de werking van schakel- en beveiligingstoestellen;\n"
    "7.\tMeting van de spanning en de belasting per fase in de hoofdverdeelinrichting;\n"
    "8.\tControle van de werking van de testknop van iedere aardlekschakelaar;\n"
    "9.\tBeproeving van de werking van de noodschakelaars en de vergrendelingen, waar aanwezig;\n"
    "10.\tThermografisch onderzoek van verdeelinrichtingen onder belasting, waar overeengekomen;\n"
    "11.\tVastleggen van de meetwaarden met het gebruikte meetinstrument in de meetstaat.";

// The references in brackets follow the chapter numbering of the 2015 edition (41, 527, 514.3),
// while kVisueelNen1010_2020 covers the same points a) to m) with the newer numbers. The lists are
// kept apart for that reason, and a reference must not be copied across. Item i) contains a
// typographic apostrophe, which takes several bytes in UTF-8 and so needs the fromUtf8 decoding in
// build().
const char* const kVisueelNen1010_2015 =
    "a) de gekozen methode voor bescherming tegen elektrische schok (zie hoofdstuk 41);\n"
    "b) de aanwezigheid van brandwerende afschermingen en andere voorzorgsmaatregelen tegen brandverspreiding (zie 42 en rubriek 527);\n"
    "c) de keuze van geleiders in verband met de hoogste toelaatbare stroom en het spanningsverlies (zie hfst 43 en de rubrieken 523 en 525);\n"
    "d) de keuze en instelling van beveiligings- en bewakingstoestellen (zie hoofdstuk 53);\n"
    "e) de aanwezigheid van geschikte scheiders en schakelaars op de juiste plaatsen (zie rubriek 536);\n"
    "f) de keuze van het elektrisch materieel en beschermingsmaatregelen met betrekking tot de uitwendige invloeden (rubriek 422, 512.2, 522);\n"
    "g) de juiste aanduiding van nul- en beschermingsleidingen (zie 514.3);\n"
    "h) de verbinding van enkelpolige schakelaars met de faseleidingen (zie rubriek 536);\n"
    "i) de aanwezigheid van schema’s en tekeningen, waarschuwingsborden of andere vergelijkbare informatie (zie 514.5);\n"
    "j) de aanduiding van stroomketens, beveiligingstoestellen tegen overstroom, schakelaars, aansluitklemmen en dergelijke (zie rubriek 514);\n"
    "k) de deugdelijkheid van de aansluitingen van geleiders (zie rubriek 526);\n"
    "l) de aanwezigheid en geschiktheid van beschermingsleidingen, met inbegrip van beschermende en aanvullende vereffeningsleidingen (zie hoofdstuk 54);\n"
    "m) de bereikbaarheid van materieel voor bediening, identificatie en onderhoud (zie de rubrieken 513 en 514).";

const char* const kMetingenNen1010_2015 =
    "a) het ononderbroken zijn van geleiders (zie 61.3.2);\n"
    "b) isolatieweerstand van de elektrische installatie (zie 61.3.3);\n"
    "c) bescherming door scheiding van stroomketens bij toepassing van SELV-ketens, PELV-ketens of elektrische scheiding (zie 61.3.4);\n"
    "d) isolatieweerstand van vloeren en wanden (zie 61.3.5);\n"
    "e) automatische uitschakeling van de voeding (zie 61.3.6);\n"
    "f) aanvullende bescherming (zie 61.3.7);\n"
    "g) bepaling van de polariteit (zie 61.3.8);\n"
    "h) controle op de fasevolgorde (zie 61.3.9);\n"
    "i) functionele en operationele beproevingen (zie 61.3.10);\n"
    "j) spanningsverlies (zie 61.3.1 1).";

// Items a) to m) match the 2015 list point by point, and n) to z) come on top, among them arc
// fault protection, charging points and solar installations. With z) the single letters are used
// up: another item needs a different way of lettering, or has to be merged into an existing one.
const char* const kVisueelNen1010_2020 =
    "a) de gekozen methode voor bescherming tegen elektrische schok (zie 4.41);\n"
    "b) de aanwezigheid van brandwerende afschermingen en andere voorzorgsmaatregelen tegen brandverspreiding (zie 4.42 en 5.52.7);\n"
    "c) de keuze van geleiders in verband met de hoogste toelaatbare stroom en het spanningsverlies (zie 4.43, 5.52.3 en 5.52.5);\n"
    "d) de keuze en instelling van beveiligings- en bewakingstoestellen (zie 5.53);\n"
    "e) de aanwezigheid van geschikte scheiders en schakelaars op de juiste plaatsen (zie 5.53.6);\n"
    "f) de keuze van het elektrisch materieel en beschermingsmaatregelen met betrekking tot de uitwendige invloeden (zie 4.42.2, 5.51.2 en 5.52.2);\n"
    "g) de juiste aanduiding van nul- en beschermingsleidingen (zie 5.51.4.3);\n"
    "h) de verbinding van enkelpolige schakelaars met de faseleidingen (zie 5.53.6);\n"
    "i) de aanwezigheid van schema's en tekeningen, waarschuwingsborden of andere vergelijkbare informatie (zie 5.51.4.5);\n"
    "j) de aanduiding van stroomketens, beveiligingstoestellen tegen overstroom, schakelaars, aansluitklemmen en dergelijke (zie 5.51.4);\n"
    "k) de deugdelijkheid van de aansluitingen van geleiders (zie 5.52.6);\n"
    "l) de aanwezigheid en geschiktheid van beschermingsleidingen, met inbegrip van beschermende en aanvullende vereffeningsleidingen (zie 5.54);\n"
    "m) de bereikbaarheid van materieel voor bediening, identificatie en onderhoud (zie 5.51.3 en 5.51.4);\n"
    "n) de aanwezigheid van aardlekbeveiliging met een aanspreekstroom van ten hoogste 30 mA waar deze is voorgeschreven (zie 4.41.1.3);\n"
    "o) de aanwezigheid van beveiliging tegen overspanning waar deze uit de risicobeoordeling volgt (zie 4.44.3);\n"
    "p) de aanwezigheid van beveiliging tegen vlamboogfouten waar deze is voorgeschreven of aanbevolen (zie 4.42.1.7);\n"
    "q) de uitvoering van laadpunten voor elektrische voertuigen, met de vereiste aardlekbeveiliging (zie 7.722);\n"
    "r) de uitvoering van zonnestroominstallaties en de aanduiding van de teruglevering (zie 7.712);\n"
    "s) de uitvoering van de installatie in ruimten met bad of douche volgens de zone-indeling (zie 7.701);\n"
    "t) de toepassing van energie-efficiënte maatregelen waar deze in het ontwerp zijn vastgelegd (zie 8.801);\n"
    "u) de aanwezigheid van de documentatie voor de gebruiker, met de gegevens voor bediening en onderhoud (zie 5.51.4.5);\n"
    "v) de uitvoering van installaties in de buitenlucht en van tuinverlichting (zie 7.714);\n"
    "w) de toegankelijkheid van de hoofdaardrail en de aansluiting van de aardelektrode (zie 5.54.2);\n"
    "x) de aanwezigheid van de hoofdvereffening op binnenkomende metalen leidingen (zie 4.41.1.3.2);\n"
    "y) de aanduiding van de installatie bij een tweede voedingsbron, zoals een zonnestroominstallatie of een aggregaat (zie 5.51.4.4);\n"
    "z) de uitvoering van de installatie in ruimten met brandgevaar (zie 4.42.5).";

// Item k), the test of arc fault protection, is the addition to the 2015 list and goes with item
// p) of the visual list above. Dropping one of the two leaves a check without its test, or the
// reverse.
const char* const kMetingenNen1010_2020 =
    "a) het ononderbroken zijn van geleiders (zie 6.4.3.2);\n"
    "b) isolatieweerstand van de elektrische installatie (zie 6.4.3.3);\n"
    "c) bescherming door scheiding van stroomketens bij toepassing van SELV-ketens, PELV-ketens of elektrische scheiding (zie 6.4.3.4);\n"
    "d) isolatieweerstand van vloeren en wanden (zie 6.4.3.5);\n"
    "e) automatische uitschakeling van de voeding (zie 6.4.3.6);\n"
    "f) aanvullende bescherming (zie 6.4.3.7);\n"
    "g) bepaling van de polariteit (zie 6.4.3.8);\n"
    "h) controle op de fasevolgorde (zie 6.4.3.9);\n"
    "i) functionele en operationele beproevingen (zie 6.4.3.10);\n"
    "j) spanningsverlies (zie 6.4.3.11);\n"
    "k) beproeving van de werking van de beveiliging tegen vlamboogfouten (zie 6.4.3.12).";

// Stored as the toelichting of aanvullend_onderzoek, whose title and list stay empty in the NEN
// 1010 rows. The chapter named here, 61, has to agree with the 61.3.x references in
// kMetingenNen1010_2015.
const char* const kToelichtingNen1010_2015 =
    "Nieuwe elektrische installaties worden onderricht aan een eerste inspectie volgens NEN 1010\n"
    "De inspectie wordt uitgevoerd op basis van de NEN 1010:2015+C2:2016 hoofdstuk 61";

// Counterpart for the 2020 row: chapter 6.4 goes with the 6.4.3.x references in
// kMetingenNen1010_2020. When the edition or its correction sheet changes, this line, the report
// title and the references belong together.
const char* const kToelichtingNen1010_2020 =
    "Nieuwe elektrische installaties worden onderricht aan een eerste inspectie volgens NEN 1010\n"
    "De inspectie wordt uitgevoerd op basis van de NEN 1010:2020+C1:2025 hoofdstuk 6.4";

// Goes into the criteria column of the six SCIOS rows. The class names and the repair periods are
// written out here as plain text, while verdict() leaves its class names to markers, so renaming a
// class in this text doesn't rename it in the verdict. The closing paragraph counts Ernstig,
// Serieus and Gering as blocking and leaves out Opmerking and NO; a new class has to be placed on
// one side or the other.
const char* const kAfkeuringscriteria =
    "Wordt tijdens de inspectie een tekortkoming aangetroffen die direct gevaar oplevert voor personen, huisdieren of goederen, dan wordt de eigenaar of de beheerder daarvan onmiddellijk op de hoogte gesteld. In overleg wordt het betreffende installatiedeel direct buiten gebruik gesteld of worden ter plaatse maatregelen getroffen die het gevaar wegnemen. Van deze melding wordt een verslag opgemaakt dat de opdrachtgever voor gezien ondertekent.\n"
    "\n"
    "De overige tekortkomingen worden geclassificeerd volgens het SCIOS informatieblad 22:\n"
    "\n"
    "Ernstig - Rood\n"
    "• Gevolg: direct gevaar voor personen, huisdieren of goederen, of een groot risico op brand.\n"
    "• Actie: direct herstellen of het installatiedeel direct buiten gebruik stellen.\n"
    "\n"
    "Serieus - Oranje\n"
    "• Gevolg: geen direct gevaar, maar bij een enkele fout of bij veranderde omstandigheden ontstaat gevaar.\n"
    "• Actie: Moet binnen 3 maanden worden hersteld.\n"
    "\n"
    "Gering - Geel\n"
    "• Gevolg: de installatie voldoet niet aan de norm, maar een gevaarlijke situatie is niet te verwachten.\n"
    "• Actie: Moet binnen 3 maanden worden hersteld.\n"
    "\n"
    "Opmerking - Blauw\n"
    "• Gevolg: geen gevaar; de bevinding betreft de kwaliteit, de bedrijfszekerheid of het onderhoud van de installatie.\n"
    "• Actie: herstel wordt aanbevolen, bijvoorbeeld bij het eerstvolgende onderhoud.\n"
    "\n"
    "NO - Nader onderzoek is noodzakelijk\n"
    "• Gevolg: de bevinding kan tijdens de inspectie niet volledig worden beoordeeld, bijvoorbeeld doordat een installatiedeel niet bereikbaar of niet spanningsloos te maken was.\n"
    "• Actie: nader onderzoek laten uitvoeren en de uitkomst daarvan beoordelen; zo nodig herstellen volgens de classificatie die daaruit volgt.\n"
    "\n"
    "Een installatie met een of meer tekortkomingen van de classificatie Ernstig, Serieus of Gering wordt pas als in orde beschouwd wanneer deze aantoonbaar zijn hersteld.";

// Takes the place of kAfkeuringscriteria in both NEN 1010 rows: these refer to part 6 of the norm
// and not to the SCIOS classes. Those rows also carry no verdict, so no class markers appear in
// them.
const char* const kCriteriaNen1010 =
    "De beoordelingscriteria van de eerste inspectie van een elektrische installatie zijn beschreven in deel 6 van de NEN 1010. Door het uitvoeren van controle, meting en beproeving, voor zover in redelijkheid uitvoerbaar, wordt getoetst of wordt voldaan aan de eisen van de delen van de NEN 1010.";

// The break in the source isn't a break in the text: the two literals become one paragraph, and
// the space after "rechtens" is what keeps that word apart from "verkregen".
const char* const kStrengereNorm =
    "Indien blijkt dat tijdens de inspectie de huidige norm strenger is of sterk afwijkt t.o.v. het rechtens "
    "verkregen niveau dan zal  indien wettelijk toegestaan de dan geldige norm worden toegepast.";

// Builds the verdict text for one scheme. The scheme name goes into the first paragraph by way of
// %1 and the rest is the same for all schemes: "NEN 3140" gives "Er is een inspectie uitgevoerd
// volgens NEN 3140. ...". The ##..## markers aren't arg() placeholders, so they come through
// untouched.
QString verdict(const QString& scheme)
{
    // The markers work in pairs: the odd one stands for the classification and the even one after
    // it for the number found, so ##101## goes with ##102## and ##109## with ##110##. ##109##
    // occurs twice, in the last two paragraphs, so filling in the first hit alone would leave a
    // marker behind. The fifth paragraph demands that the remarks above it are resolved; its place
    // after the first three pairs decides which classes that covers.
    const QStringList paragraphs = {
        QStringLiteral("Er is een inspectie uitgevoerd volgens %1. Tijdens de inspectie zijn:").arg(scheme),
        QStringLiteral("In de geïnspecteerde installatie(delen) zijn ##102## stuk(s) met de classificatie ##101##  "
                       "aangetroffen welke direct aanrakings- of brandgevaar zorgen"),
        QStringLiteral(
            "In de geïnspecteerde installatie(delen) zijn ##104## stuk(s) met de classificatie ##103## aangetroffen."),
        QStringLiteral(
            "In de geïnspecteerde installatie(delen) zijn ##106## stuk(s) met de classificatie ##105## aangetroffen."),
        QStringLiteral(
            "Indien een of meer van hier bovenstaande opmerkingen aanwezig zijn, dienen de opmerkingen vermeld "
            "in dit inspectierapport opgelost te worden."),
        QStringLiteral(
            "In de geïnspecteerde installatie(delen) zijn ##108## stuk(s) met de classificatie ##107## aangetroffen."),
        QStringLiteral(
            "In de geïnspecteerde installatie(delen) zijn ##110## stuk(s) met de classificatie ##109## aangetroffen."),
        QStringLiteral(
            "Opmerkingen met de classificatie ##109## moeten worden onderzocht en beoordeeld indien nodig worden "
            "opgelost."),
    };
    // Puts one empty line between paragraphs and none after the last, so the eight paragraphs get
    // seven separators.
    return paragraphs.join(QStringLiteral("\n\n"));
}

// One template before it becomes a Row. build() fills it by position, so the field order is a
// contract with the table there: two swapped QString fields still compile and put the text in the
// wrong column. Empty fields are written as {}, which gives a null QString. The Scope 8 EBI entry
// shows the counting: five leading fields, {} for the visual title, its list, then nine {} before
// the criteria. A field added in the middle has to be added to all ten entries.
struct Entry {
    // The key of the template: findReportTemplateByType() selects on exactly this column. Changing
    // the string means that a row stored under the old one is no longer found by the new one, so
    // treat it as an identifier and not as display text.
    const char* typeRapport;
    const char* rapporttitel;
    const char* subtitel;
    QString inleiding;
    // Result of verdict(), or empty for the two NEN 1010 rows.
    QString verklaring;
    // Title, list and explanation of the first list slot. The title may be empty while the list is
    // filled, as in the Scope 8 EBI row.
    QString visueleTitel, visuele, visueleToelichting;
    QString metingenTitel, metingen, metingenToelichting;
    // The explanation is used independently of the other two: five entries, Scope 8 PI among them,
    // leave the title and the list empty but still store a text here. An empty list therefore
    // doesn't mean that the whole section can be skipped.
    QString aanvullendTitel, aanvullend, aanvullendToelichting;
    // Fourth list slot, filled for the Scope 10, Scope 12 and NTA 8220 rows. It has no explanation
    // field; toRow() writes that column as empty.
    QString lijst4Titel, lijst4;
    // Empty for NEN 3140 and NTA 8220; the other rows carry either the SCIOS or the NEN 1010
    // criteria.
    QString criteria;
};

// Maps the 17 fields of an entry to 18 named columns; lijst4_toelichting is the extra one. This is
// the one place where fields and column names meet, so a new column needs a field in Entry, a line
// here and a value in the table of build().
Row toRow(const Entry& e)
{
    // Decodes the three plain char fields. The QString fields were already decoded when the entry
    // was built and must not go through this again.
    auto s = [](const char* text) { return QString::fromUtf8(text); };
    // Columns without text are listed as well, so all rows have the same set of columns and a
    // reader can ask for any of these names without checking the type of report first.
    return Row{
        {QStringLiteral("type_rapport"), s(e.typeRapport)},
        {QStringLiteral("rapporttitel"), s(e.rapporttitel)},
        {QStringLiteral("subtitel"), s(e.subtitel)},
        {QStringLiteral("inleiding"), e.inleiding},
        {QStringLiteral("tekst_rapport_verklaring"), e.verklaring},
        {QStringLiteral("visuele_inspectie_titel"), e.visueleTitel},
        {QStringLiteral("visuele_inspectie"), e.visuele},
        {QStringLiteral("visuele_inspectie_toelichting"), e.visueleToelichting},
        {QStringLiteral("metingen_titel"), e.metingenTitel},
        {QStringLiteral("metingen"), e.metingen},
        {QStringLiteral("metingen_toelichting"), e.metingenToelichting},
        {QStringLiteral("aanvullend_onderzoek_titel"), e.aanvullendTitel},
        {QStringLiteral("aanvullend_onderzoek"), e.aanvullend},
        {QStringLiteral("aanvullend_onderzoek_toelichting"), e.aanvullendToelichting},
        {QStringLiteral("lijst4_titel"), e.lijst4Titel},
        {QStringLiteral("lijst4"), e.lijst4},
        {QStringLiteral("lijst4_toelichting"), QString()},
        {QStringLiteral("vinklijst_afkeuringscriteria"), e.criteria},
    };
}

// Assembles all rows in three steps: decode the texts that several entries share, join the two
// long texts of the combined scheme, then fill the table and convert it entry by entry. The order
// of the table is the order of the result.
std::vector<Row> build()
{
    // The literals contain characters outside ASCII, such as ï, é and bullets. Decoding them
    // explicitly as UTF-8 keeps them whole, provided that the compiler stores narrow literals as
    // UTF-8.
    auto t = [](const char* text) { return QString::fromUtf8(text); };
    // Stored unchanged in the aanvullend_onderzoek_toelichting column of five rows: Scope 8 PI,
    // Scope 10, Scope 12 PI, NTA 8220 and the combined one.
    const QString n = t(kStrengereNorm);
    // Variant for the NEN 3140 row: the same text, an empty line, and a remark that extra
    // examinations are optional. Because it builds on n, a change to kStrengereNorm reaches this
    // row too.
    const QString nPlus = n
                          + QStringLiteral("\n\nAanvullende onderzoeken zijn op verzoek van de opdrachtgever en "
                                           "optioneel ten opzichte van de norm NEN 3140.");
    // The SCIOS rows take this as their criteria, the last value of their entry.
    const QString k = t(kAfkeuringscriteria);
    // This heading and the next three serve two purposes: as they stand, they are the list titles
    // of the Scope 10 and NTA 8220 rows, and in capitals they head the sections of the combined
    // text. Renaming one changes all three rows.
    const QString bedrijf = QStringLiteral("Bedrijfsomstandigheden");
    // Capitals are made with QString::toUpper(), which handles letters outside ASCII, so the ï
    // becomes Ï in the combined text.
    const QString wederzijds = QStringLiteral("Wederzijdse beïnvloeding");
    const QString uitwendig = QStringLiteral("Uitwendige invloeden");
    const QString uitschakelen = QStringLiteral("Automatisch uitschakelen van de voeding");
    // Used by index in both Scope 12 entries: 0 for visuele_inspectie, 1 for metingen, 2 for
    // aanvullend_onderzoek and 3 for lijst4. Reordering the array moves the headings of both rows
    // at once.
    const QString solarTitles[] = {QStringLiteral("Visuele beoordeling Algemeen"),
                                   QStringLiteral("Visuele beoordeling AC/DC-installatie algemeen"),
                                   QStringLiteral("Metingen en beproevingen AC-installatie"),
                                   QStringLiteral("Metingen en beproevingen DC-installatie")};

    // The combined scheme joins the method texts of its two parts.
    const QString combinedVisueel = QStringLiteral("VISUEEL\n") + t(kVisueelScope8Pi) + QStringLiteral("\n")
                                    + QStringLiteral("METINGEN EN BEPROEVINGEN\n") + t(kMetingenScope8Pi)
                                    + QStringLiteral("\n");
    // Four sections, each a heading in capitals, a line break and its list. The lists have no line
    // break of their own at the end, so the "\n\n" between them gives exactly one empty line: "...
    // van de fabrikant.", an empty line, "WEDERZIJDSE BEÏNVLOEDING", "a)" and so on. The whole
    // text goes into one column, because the combined row uses its first list slot for Scope 8 and
    // its second for Scope 10.
    const QString combinedMetingen = bedrijf.toUpper() + QStringLiteral("\n") + t(kBedrijfsomstandigheden)
                                     + QStringLiteral("\n\n") + wederzijds.toUpper() + QStringLiteral("\n")
                                     + t(kWederzijdseBeinvloeding) + QStringLiteral("\n\n") + uitwendig.toUpper()
                                     + QStringLiteral("\n") + t(kUitwendigeInvloeden) + QStringLiteral("\n\n")
                                     + uitschakelen.toUpper() + QStringLiteral("\n") + t(kAutomatischUitschakelen);

    // clang-format off
    const std::vector<Entry> entries = {
        {"~ZOK_SCOPE_8_PI", "Inspectie SCIOS SCOPE 8 PI", "Elektrische laagspanningsinstallatie",
         t(kInleidingScope8Pi), verdict(QStringLiteral("SCIOS SCOPE 8 PI")),
         QStringLiteral("Visueel"), t(kVisueelScope8Pi), {},
         QStringLiteral("Metingen en beproevingen"), t(kMetingenScope8Pi), {},
         {}, {}, n, {}, {}, k},
        {"~ZOK_SCOPE_8_EBI", "Inspectie SCIOS SCOPE 8 EBI", "Elektrische laagspanningsinstallatie",
         t(kInleidingScope8Ebi), verdict(QStringLiteral("SCIOS SCOPE 8 EBI")),
         {}, t(kVisueelScope8Ebi), {}, {}, {}, {}, {}, {}, {}, {}, {}, k},
        {"~ZOK_SCOPE_10", "Inspectie SCIOS SCOPE 10",
         "Methode voor het beoordelen van elektrisch materieel op brandrisico",
         t(kInleidingScope10), verdict(QStringLiteral("SCIOS SCOPE 10")),
         bedrijf, t(kBedrijfsomstandigheden), {}, wederzijds, t(kWederzijdseBeinvloeding), {},
         uitwendig, t(kUitwendigeInvloeden), n, uitschakelen, t(kAutomatischUitschakelen), k},
        {"~ZOK_SCOPE_12_PI", "Inspectie SCIOS SCOPE 12 PI", "Zonnestroominstallatie",
         t(kInleidingScope12), verdict(QStringLiteral("SCIOS SCOPE 12 PI")),
         solarTitles[0], t(kVisueelScope12Pi), {}, solarTitles[1], t(kAcDcScope12Pi), {},
         solarTitles[2], t(kMetingenAc), n, solarTitles[3], t(kMetingenDc), k},
        {"~ZOK_SCOPE_12_EBI", "Inspectie SCIOS SCOPE 12 EBI", "Zonnestroominstallatie",
         t(kInleidingScope12), verdict(QStringLiteral("SCIOS SCOPE 12 EBI")),
         solarTitles[0], t(kVisueelScope12Ebi), {}, solarTitles[1], t(kMetingenAc), {},
         solarTitles[2], t(kAfrondingScope12Ebi), {}, solarTitles[3], t(kMetingenDc), k},
        {"~ZOK_NEN_3140", "Inspectie NEN 3140", "Bedrijfsvoering van elektrische installaties - Laagspanning",
         t(kInleidingNen3140), verdict(QStringLiteral("NEN 3140")),
         QStringLiteral("Visuele inspectie"), t(kVisueelNen3140), QStringLiteral("NEN 3140 Visuele inspectie"),
         QStringLiteral("Metingen en beproevingen"), t(kMetingenNen3140),
         QStringLiteral("NEN 3140 Metingen en beproevingen"), {}, {}, nPlus, {}, {}, {}},
        {"~ZOK_NTA_8220", "Inspectie NTA 8220", "Methode voor het beoordelen van elektrisch materieel op brandrisico",
         t(kInleidingScope10), verdict(QStringLiteral("SCIOS SCOPE 10")),
         bedrijf, t(kBedrijfsomstandigheden), {}, wederzijds, t(kWederzijdseBeinvloeding), {},
         uitwendig, t(kUitwendigeInvloeden), n, uitschakelen, t(kAutomatischUitschakelen), {}},
        {"~ZOK_NEN_1010_2015", "Inspectie NEN 1010 [2015]", "Elektrische laagspanningsinstallatie",
         t(kInleidingNen1010), {}, QStringLiteral("Visueel"), t(kVisueelNen1010_2015), {},
         QStringLiteral("Metingen en beproeving"), t(kMetingenNen1010_2015), {},
         {}, {}, t(kToelichtingNen1010_2015), {}, {}, t(kCriteriaNen1010)},
        {"~ZOK_NEN_1010_2020", "Inspectie NEN 1010 [2020]", "Elektrische laagspanningsinstallatie",
         t(kInleidingNen1010), {}, QStringLiteral("Visueel"), t(kVisueelNen1010_2020), {},
         QStringLiteral("Meting en beproevingen"), t(kMetingenNen1010_2020), {},
         {}, {}, t(kToelichtingNen1010_2020), {}, {}, t(kCriteriaNen1010)},
        {"~ZOK_SCOPE_8_PI_10", "Inspectie SCIOS SCOPE 8 PI en SCOPE 10",
         "Elektrische laagspanningsinstallatie en Methode voor het beoordelen van elektrisch materieel op brandrisico",
         t(kInleidingScope8Pi10), verdict(QStringLiteral("SCIOS SCOPE 8 PI en SCOPE 10")),
         QStringLiteral("SCIOS SCOPE 8"), combinedVisueel, {}, QStringLiteral("SCIOS SCOPE 10"), combinedMetingen, {},
         {}, {}, n, {}, {}, k},
    };
    // clang-format on
    std::vector<Row> rows;
    // The final size is known here, so the rows are added without reallocating in between.
    rows.reserve(entries.size());
    for (const Entry& e : entries)
        rows.push_back(toRow(e));
    return rows;
}

} // namespace

// Returns a reference to a list that lives until the program ends, so callers may keep it without
// copying. It is const and shared by all callers; whoever wants to fill in markers or change a
// text has to work on a copy of the row.
const std::vector<Row>& DefaultReportTemplates::all()
{
    // A local static is initialised once, on the first call, and C++ makes other threads wait
    // until that has finished. Later calls skip build(). Should build() throw, the list counts as
    // not initialised and the next call tries again.
    static const std::vector<Row> list = build();
    return list;
}

} // namespace dovalek
