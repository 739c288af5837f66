#pragma once

// The schema of a current file: every table and column with its declaration,
// and where the column comes from (create, step N, open, guard). The golden
// schema test compares new files against it; the upgrade tests build files of
// older versions from its source column.
inline constexpr const char* kExpectedSchema = R"(
inspections|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
inspections|created_at|TEXT NOT NULL|create
inspections|updated_at|TEXT NOT NULL|create
inspections|status|TEXT NOT NULL DEFAULT 'draft'|create
inspections|sync_status|TEXT NOT NULL DEFAULT 'pending'|create
title_pages|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
title_pages|inspection_id|INTEGER NOT NULL|create
title_pages|title|TEXT DEFAULT ''|create
title_pages|subtitle|TEXT DEFAULT ''|create,step 7
title_pages|photo_path|TEXT|create
title_pages|logo_titelpagina_path|TEXT|create,open
title_pages|inspection_date|TEXT DEFAULT ''|create
title_pages|inspection_date_end|TEXT DEFAULT ''|create,step 13,open
title_pages|identification_code|TEXT DEFAULT ''|create
title_pages|project_number|TEXT DEFAULT ''|create
title_pages|title_x|REAL NOT NULL DEFAULT 0.5|create,step 3
title_pages|title_y|REAL NOT NULL DEFAULT 0.15|create,step 3
title_pages|title_w|REAL NOT NULL DEFAULT 0.8|create,step 5
title_pages|title_h|REAL NOT NULL DEFAULT 0.1|create,step 5
title_pages|photo_x|REAL NOT NULL DEFAULT 0.5|create,step 3
title_pages|photo_y|REAL NOT NULL DEFAULT 0.5|create,step 3
title_pages|photo_w|REAL NOT NULL DEFAULT 0.6|create,step 5
title_pages|photo_h|REAL NOT NULL DEFAULT 0.35|create,step 5
title_pages|date_x|REAL NOT NULL DEFAULT 0.5|create,step 4
title_pages|date_y|REAL NOT NULL DEFAULT 0.78|create,step 4
title_pages|date_w|REAL NOT NULL DEFAULT 0.7|create,step 5
title_pages|date_h|REAL NOT NULL DEFAULT 0.065|create,step 5
title_pages|code_x|REAL NOT NULL DEFAULT 0.5|create,step 4
title_pages|code_y|REAL NOT NULL DEFAULT 0.86|create,step 4
title_pages|code_w|REAL NOT NULL DEFAULT 0.7|create,step 5
title_pages|code_h|REAL NOT NULL DEFAULT 0.065|create,step 5
title_pages|project_x|REAL NOT NULL DEFAULT 0.5|create,step 4
title_pages|project_y|REAL NOT NULL DEFAULT 0.93|create,step 4
title_pages|project_w|REAL NOT NULL DEFAULT 0.7|create,step 5
title_pages|project_h|REAL NOT NULL DEFAULT 0.065|create,step 5
title_pages|subtitle_x|REAL NOT NULL DEFAULT 0.5|create,open
title_pages|subtitle_y|REAL NOT NULL DEFAULT 0.26|create,open
title_pages|subtitle_w|REAL NOT NULL DEFAULT 0.70|create,open
title_pages|subtitle_h|REAL NOT NULL DEFAULT 0.07|create,open
title_pages|logo_x|REAL NOT NULL DEFAULT 0.82|create,open
title_pages|logo_y|REAL NOT NULL DEFAULT 0.07|create,open
title_pages|logo_w|REAL NOT NULL DEFAULT 0.30|create,open
title_pages|logo_h|REAL NOT NULL DEFAULT 0.12|create,open
title_pages|address_name_x|REAL NOT NULL DEFAULT 0.5|create,step 9,open
title_pages|address_name_y|REAL NOT NULL DEFAULT 0.72|create,step 9,open
title_pages|address_name_w|REAL NOT NULL DEFAULT 0.70|create,step 9,open
title_pages|address_name_h|REAL NOT NULL DEFAULT 0.065|create,step 9,open
title_pages|show_scios_logo|INTEGER NOT NULL DEFAULT 1|create,step 17
title_pages|date_color_white|INTEGER NOT NULL DEFAULT 0|create,step 20
title_pages|code_color_white|INTEGER NOT NULL DEFAULT 0|create,step 20
title_pages|project_color_white|INTEGER NOT NULL DEFAULT 0|create,step 20
title_pages|layout_locked|INTEGER NOT NULL DEFAULT 1|create,open
general_data|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
general_data|inspection_id|INTEGER NOT NULL|create
general_data|client_company|TEXT DEFAULT ''|create
general_data|client_address|TEXT DEFAULT ''|create
general_data|client_postal_city|TEXT DEFAULT ''|create
general_data|client_contact|TEXT DEFAULT ''|create
general_data|client_phone|TEXT DEFAULT ''|create,step 21
general_data|client_email|TEXT DEFAULT ''|create,step 26
general_data|installation_responsible_name|TEXT DEFAULT ''|create,step 23
general_data|installation_responsible_phone|TEXT DEFAULT ''|create,step 23
general_data|inspection_address_name|TEXT DEFAULT ''|create
general_data|inspection_address_street|TEXT DEFAULT ''|create
general_data|inspection_address_postal_city|TEXT DEFAULT ''|create
general_data|inspection_address_contact|TEXT DEFAULT ''|create
general_data|inspection_address_phone|TEXT DEFAULT ''|create,step 22
general_data|inspection_address_email|TEXT DEFAULT ''|create,step 26
general_data|inspector_company|TEXT DEFAULT ''|create
general_data|inspector_address|TEXT DEFAULT ''|create
general_data|inspector_postal_city|TEXT DEFAULT ''|create
general_data|inspector_phone|TEXT DEFAULT ''|create
general_data|inspector_email|TEXT DEFAULT ''|create
general_data|inspector_contact|TEXT DEFAULT ''|create
general_data|inspector_final_responsible|TEXT DEFAULT ''|create,step 29
general_data|inspector_author|TEXT DEFAULT ''|create,step 29
general_data|inspectors|TEXT DEFAULT ''|create
general_data|measurement_instruments|TEXT DEFAULT ''|create,step 6,guard
inspection_details|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
inspection_details|inspection_id|INTEGER NOT NULL|create
inspection_details|scope_description|TEXT DEFAULT ''|create
inspection_details|not_inspected_parts|TEXT DEFAULT ''|create
inspection_details|not_inspected_reason|TEXT DEFAULT ''|create
inspection_details|inspection_reason|TEXT DEFAULT ''|create
inspection_details|performed_according_to|TEXT DEFAULT ''|create,guard
inspection_details|tested_against|TEXT DEFAULT ''|create,guard
inspection_details|type_rapport|TEXT DEFAULT ''|create,step 8,open,guard
inspection_details|inleiding|TEXT DEFAULT ''|create,step 8,open,guard
inspection_details|methode_visuele_inspectie|TEXT DEFAULT ''|create,step 8,open,guard
inspection_details|methode_metingen|TEXT DEFAULT ''|create,step 8,open,guard
inspection_details|methode_aanvullend_onderzoek|TEXT DEFAULT ''|create,step 8,open,guard
inspection_details|methode_criteria|TEXT DEFAULT ''|create,step 8,open,guard
inspection_details|inleiding_toelichting|TEXT DEFAULT ''|create,step 8,open,guard
inspection_details|herstel_verklaring|TEXT DEFAULT ''|open,guard
inspection_details|aardingsstelsel|TEXT DEFAULT ''|open,guard
inspection_details|netaansluiting|TEXT DEFAULT ''|open,guard
inspection_details|hoofdaansluiting|TEXT DEFAULT ''|open,guard
inspection_details|gebouwfunctie|TEXT DEFAULT ''|open,guard
inspection_details|bijzondere_installatie|TEXT DEFAULT ''|open,guard
inspection_details|bouwjaar|TEXT DEFAULT ''|open,guard
inspection_details|oppervlakte|TEXT DEFAULT ''|open,guard
inspection_details|gebouwhoogte|TEXT DEFAULT ''|open,guard
final_assessment|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
final_assessment|inspection_id|INTEGER NOT NULL|create
final_assessment|eindbeoordeling|TEXT DEFAULT ''|create
final_assessment|volgend_inspectie|TEXT DEFAULT ''|create
final_assessment|naam1|TEXT DEFAULT ''|create
final_assessment|functie1|TEXT DEFAULT ''|create
final_assessment|datum1|TEXT DEFAULT ''|create
final_assessment|handtekening1|TEXT DEFAULT ''|create
final_assessment|naam2|TEXT DEFAULT ''|create
final_assessment|functie2|TEXT DEFAULT ''|create
final_assessment|datum2|TEXT DEFAULT ''|create
final_assessment|handtekening2|TEXT DEFAULT ''|create
defects|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
defects|inspection_id|INTEGER NOT NULL|create
defects|location|TEXT DEFAULT ''|create
defects|classification|TEXT DEFAULT 'Ge'|create
defects|description|TEXT DEFAULT ''|create
defects|photo1_path|TEXT|create
defects|photo2_path|TEXT|create
defects|has_annotations|INTEGER NOT NULL DEFAULT 0|create,step 2,open,guard
defects|scope8|INTEGER NOT NULL DEFAULT 0|create,step 11,open
defects|scope10|INTEGER NOT NULL DEFAULT 0|create,step 11,open
defects|scope12|INTEGER NOT NULL DEFAULT 0|create,step 11,open
defects|scope_eos|INTEGER NOT NULL DEFAULT 0|create,step 11,open
defects|sort_order|INTEGER NOT NULL DEFAULT 0|create,open
defects|defect_number|INTEGER|create,open
defects|location_a|TEXT NOT NULL DEFAULT ''|open
defects|location_b|TEXT NOT NULL DEFAULT ''|open
defects|toelichting|TEXT NOT NULL DEFAULT ''|open
defects|installation_component|TEXT NOT NULL DEFAULT ''|step 18,open
defects|naam_code|TEXT NOT NULL DEFAULT ''|step 18,open
defects|melding_naam_klant|TEXT NOT NULL DEFAULT ''|step 27,open
defects|melding_handtekening_klant|TEXT NOT NULL DEFAULT ''|step 27,open
defects|is_gemarkeerd|INTEGER NOT NULL DEFAULT 0|open
defect_annotations|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
defect_annotations|defect_id|INTEGER NOT NULL|create
defect_annotations|photo_number|INTEGER NOT NULL DEFAULT 1|create
defect_annotations|x|REAL NOT NULL DEFAULT 0.0|create
defect_annotations|y|REAL NOT NULL DEFAULT 0.0|create
defect_annotations|width|REAL NOT NULL DEFAULT 0.1|create
defect_annotations|height|REAL NOT NULL DEFAULT 0.1|create
defect_annotations|label|TEXT DEFAULT ''|create
defect_annotations|color|TEXT DEFAULT 'Ge'|create
defect_annotations|order_number|INTEGER NOT NULL DEFAULT 1|create
defect_annotations|shape|TEXT NOT NULL DEFAULT 'rect'|create,step 19,open,guard
herstel|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
herstel|defect_id|INTEGER NOT NULL|create
herstel|is_hersteld|INTEGER NOT NULL DEFAULT 0|create
herstel|datum|TEXT DEFAULT ''|create
herstel|naam|TEXT DEFAULT ''|create
herstel|photo1_path|TEXT|create
herstel|photo2_path|TEXT|create
herstel|toelichting|TEXT DEFAULT ''|create
herstel|herstel_token|TEXT|open
switchboards|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
switchboards|inspection_id|INTEGER NOT NULL|create
switchboards|name|TEXT DEFAULT ''|create
switchboards|location|TEXT DEFAULT ''|create
switchboards|system|TEXT DEFAULT 'TN-S'|create
switchboards|short_circuit_current|INTEGER|create
switchboards|protection|TEXT DEFAULT 'B 40 A'|create
switchboards|protection_class|TEXT DEFAULT 'IP54'|create
switchboards|cable_cross_section|INTEGER|create
switchboards|cable_length|INTEGER|create
switchboards|main_switch_current|INTEGER|create
switchboards|main_switch_poles|INTEGER|create
switchboards|photo1_path|TEXT|create
switchboards|photo2_path|TEXT|create
switchboards|visual_inspection_json|TEXT|create
switchboards|measurements_json|TEXT|create
switchboards|opmerking|TEXT DEFAULT ''|create,open
switchboards|sort_order|INTEGER NOT NULL DEFAULT 0|create,open
switchboards|electrical_measurements_json|TEXT DEFAULT ''|open
switchboards|cable_type|TEXT|open
switchboards|location_a|TEXT NOT NULL DEFAULT ''|open
switchboards|location_b|TEXT NOT NULL DEFAULT ''|open
switchboards|installation_component|TEXT NOT NULL DEFAULT ''|open
switchboards|hoofdschakelaars_json|TEXT DEFAULT ''|step 15,open
switchboards|beschermingsklasse|TEXT NOT NULL DEFAULT ''|step 16,open
switchboards|include_checklist_in_pdf|INTEGER NOT NULL DEFAULT 1|step 28,open
switchboards|is_gemarkeerd|INTEGER NOT NULL DEFAULT 0|open
checklists|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
checklists|inspection_id|INTEGER NOT NULL|create
checklists|name|TEXT DEFAULT ''|create
checklists|items_json|TEXT DEFAULT ''|create
checklists|sort_order|INTEGER NOT NULL DEFAULT 0|create
measurement_groups|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
measurement_groups|inspection_id|INTEGER NOT NULL|create
measurement_groups|switchboard_id|INTEGER|create,open
measurement_groups|bron_bestand|TEXT DEFAULT ''|create
measurement_groups|label|TEXT DEFAULT ''|create
measurement_groups|groep_nummer|TEXT DEFAULT ''|create
measurement_groups|punt_nummer|TEXT DEFAULT ''|create
measurement_groups|omschrijving|TEXT DEFAULT ''|create
measurement_groups|volgorde|INTEGER NOT NULL DEFAULT 0|create
measurement_readings|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
measurement_readings|group_id|INTEGER NOT NULL|create
measurement_readings|punt_nummer|TEXT DEFAULT ''|create
measurement_readings|meting_type|TEXT DEFAULT ''|create
measurement_readings|waarden_json|TEXT DEFAULT ''|create
measurement_readings|volgorde|INTEGER NOT NULL DEFAULT 0|create
solar_installations|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
solar_installations|inspection_id|INTEGER NOT NULL|create
solar_installations|location|TEXT DEFAULT ''|create
solar_installations|panel_sublocation|TEXT DEFAULT ''|create
solar_installations|panel_count|INTEGER|create
solar_installations|inverter_count|INTEGER|create
solar_installations|watt_peak|INTEGER|create
solar_installations|construction_type|TEXT DEFAULT ''|create
solar_installations|photo_roof1_path|TEXT|create
solar_installations|photo_roof2_path|TEXT|create
solar_installations|photo_inverter1_path|TEXT|create
solar_installations|photo_inverter2_path|TEXT|create
solar_installations|location_a|TEXT NOT NULL DEFAULT ''|guard
solar_installations|location_b|TEXT NOT NULL DEFAULT ''|guard
solar_installations|building_type|TEXT|guard
solar_installations|roof_type|TEXT|guard
solar_installations|orientation|TEXT|guard
solar_installations|tilt_angle|TEXT|guard
solar_installations|frame|TEXT|guard
solar_installations|cloud_cover|TEXT|guard
solar_installations|temperature|TEXT|guard
solar_installations|layout_plan|TEXT|guard
solar_installations|ballast_plan|TEXT|guard
solar_installations|cable_plan|TEXT|guard
solar_installations|construction_declaration|TEXT|guard
solar_installations|installation_data|TEXT|guard
solar_installations|is_gemarkeerd|INTEGER NOT NULL DEFAULT 0|guard
solar_inverters|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
solar_inverters|solar_installation_id|INTEGER NOT NULL|create
solar_inverters|location|TEXT DEFAULT ''|create
solar_inverters|inverter_name|TEXT DEFAULT ''|create,guard
solar_inverters|inverter_brand|TEXT DEFAULT ''|create
solar_inverters|inverter_type|TEXT DEFAULT ''|create
solar_inverters|inverter_serial|TEXT DEFAULT ''|create
solar_inverters|inverter_ip|TEXT DEFAULT ''|create
solar_inverters|inverter_isolation_class|TEXT DEFAULT ''|create
solar_inverters|inverter_max_vdc|TEXT DEFAULT ''|create
solar_inverters|inverter_max_idc|TEXT DEFAULT ''|create
solar_inverters|inverter_isc_pv|TEXT DEFAULT ''|create
solar_inverters|inverter_inom|TEXT DEFAULT ''|create
solar_inverters|panel_brand|TEXT DEFAULT ''|create
solar_inverters|panel_type|TEXT DEFAULT ''|create
solar_inverters|panel_short_circuit_current|TEXT DEFAULT ''|create
solar_inverters|panel_open_circuit_voltage|TEXT DEFAULT ''|create
solar_inverters|protection|TEXT DEFAULT ''|create
solar_inverters|cable|TEXT DEFAULT ''|create
solar_inverters|photo_path|TEXT|create
solar_inverters|type_plaatje_path|TEXT|create,guard
solar_inverters|show_inverter_fields|INTEGER NOT NULL DEFAULT 1|create,guard
solar_inverters|show_panel_fields|INTEGER NOT NULL DEFAULT 1|create,guard
solar_inverters|location_a|TEXT NOT NULL DEFAULT ''|guard
solar_inverters|location_b|TEXT NOT NULL DEFAULT ''|guard
solar_string_measurements|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
solar_string_measurements|solar_inverter_id|INTEGER NOT NULL|create
solar_string_measurements|strang|TEXT DEFAULT ''|create
solar_string_measurements|panel_count|TEXT DEFAULT ''|create
solar_string_measurements|irradiation|TEXT DEFAULT ''|create
solar_string_measurements|cell_temp|TEXT DEFAULT ''|create
solar_string_measurements|uoc|TEXT DEFAULT ''|create
solar_string_measurements|isc|TEXT DEFAULT ''|create
solar_string_measurements|riso|TEXT DEFAULT ''|create
solar_vereffeningsrijen|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
solar_vereffeningsrijen|solar_installation_id|INTEGER NOT NULL|create
solar_vereffeningsrijen|volgnummer|INTEGER NOT NULL DEFAULT 1|create
solar_vereffeningsrijen|omschrijving|TEXT DEFAULT ''|create
solar_vereffeningsrijen|leiding_type|TEXT DEFAULT ''|create
solar_vereffeningsrijen|leiding_mm2|TEXT DEFAULT ''|create
solar_vereffeningsrijen|rlow|TEXT DEFAULT ''|create
noodverlichting_installations|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
noodverlichting_installations|inspection_id|INTEGER NOT NULL|create
noodverlichting_installations|component_nr|INTEGER|create,guard
noodverlichting_installations|name|TEXT DEFAULT ''|create
noodverlichting_installations|name_code|TEXT DEFAULT ''|create,guard
noodverlichting_installations|location|TEXT DEFAULT ''|create
noodverlichting_installations|location_a|TEXT DEFAULT ''|create
noodverlichting_installations|location_b|TEXT DEFAULT ''|create
noodverlichting_installations|merk|TEXT DEFAULT ''|create
noodverlichting_installations|lichtbron|TEXT DEFAULT ''|create
noodverlichting_installations|accu_type|TEXT DEFAULT ''|create
noodverlichting_installations|type_noodverlichting|TEXT DEFAULT ''|create
noodverlichting_installations|type_steker|TEXT DEFAULT ''|create,guard
noodverlichting_installations|hoogte|TEXT DEFAULT ''|create
noodverlichting_installations|functie|TEXT DEFAULT ''|create
noodverlichting_installations|montage|TEXT DEFAULT ''|create
noodverlichting_installations|chemie_van_de_accu|TEXT DEFAULT ''|create
noodverlichting_installations|type_installatie|TEXT DEFAULT 'Noodverlichtingsinstallatie'|create,guard
noodverlichting_installations|installatie_onderdeel|TEXT DEFAULT 'Noodverlichting'|create,guard
noodverlichting_installations|component_functie|TEXT DEFAULT 'Noodverlichting'|create,guard
noodverlichting_installations|jaar_van_aanleg|TEXT DEFAULT ''|create,guard
noodverlichting_installations|inspectie_datum|TEXT DEFAULT ''|create,guard
noodverlichting_installations|inspectie_interval|TEXT DEFAULT ''|create,guard
noodverlichting_installations|photo_accu_path|TEXT|create
noodverlichting_installations|photo_stekker_aansluiting_path|TEXT|create
noodverlichting_installations|photo_afbeelding_path|TEXT|create
noodverlichting_installations|photo_type_plaatje_path|TEXT|create
noodverlichting_installations|photo_gebruikt_pictogram_path|TEXT|create
noodverlichting_installations|photo_afbeelding_detail_path|TEXT|create
noodverlichting_installations|status|TEXT DEFAULT 'G'|create,guard
noodverlichting_installations|opmerking_optie|TEXT DEFAULT ''|create,guard
noodverlichting_installations|opmerking|TEXT DEFAULT ''|create
noodverlichting_installations|sort_order|INTEGER NOT NULL DEFAULT 0|create
noodverlichting_defecten|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
noodverlichting_defecten|noodverlichting_installation_id|INTEGER NOT NULL|create
noodverlichting_defecten|type_installatie|TEXT DEFAULT 'Noodverlichtingsinstallatie'|create
noodverlichting_defecten|installatie_onderdeel|TEXT DEFAULT 'Noodverlichting'|create
noodverlichting_defecten|component_functie|TEXT DEFAULT 'Noodverlichting'|create
noodverlichting_defecten|locatie1|TEXT DEFAULT ''|create
noodverlichting_defecten|locatie2|TEXT DEFAULT ''|create
noodverlichting_defecten|locatie3|TEXT DEFAULT ''|create
noodverlichting_defecten|jaar_van_aanleg|TEXT DEFAULT ''|create
noodverlichting_defecten|inspectie_datum|TEXT DEFAULT ''|create
noodverlichting_defecten|inspectie_interval|TEXT DEFAULT ''|create
noodverlichting_defecten|herinspectie_datum|TEXT DEFAULT ''|create
noodverlichting_defecten|nivo|TEXT DEFAULT ''|create
noodverlichting_defecten|status|TEXT DEFAULT 'G'|create
noodverlichting_defecten|armaturen|TEXT DEFAULT ''|create
noodverlichting_defecten|armaturen_detail|TEXT DEFAULT ''|create
noodverlichting_defecten|opmerking_optie|TEXT DEFAULT ''|create
noodverlichting_defecten|opmerking|TEXT DEFAULT ''|create
noodverlichting_defecten|photo1_path|TEXT|create
noodverlichting_defecten|photo2_path|TEXT|create
noodverlichting_defecten|sort_order|INTEGER NOT NULL DEFAULT 0|create
steekproef_items|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
steekproef_items|inspection_id|INTEGER NOT NULL|create
steekproef_items|beschrijving|TEXT DEFAULT ''|create
steekproef_items|omvang_partij|INTEGER NOT NULL|create
steekproef_items|steekproef|INTEGER NOT NULL|create
steekproef_items|g|INTEGER NOT NULL|create
steekproef_items|f|INTEGER NOT NULL|create
tekeningen|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
tekeningen|inspection_id|INTEGER NOT NULL|create
tekeningen|naam|TEXT DEFAULT ''|create
tekeningen|bestand_pad|TEXT DEFAULT ''|create
tekeningen|bestand_type|TEXT DEFAULT ''|create
tekening_pins|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
tekening_pins|tekening_id|INTEGER NOT NULL|create
tekening_pins|x|REAL NOT NULL DEFAULT 0.5|create
tekening_pins|y|REAL NOT NULL DEFAULT 0.5|create
tekening_pins|kleur|TEXT DEFAULT 'Gr'|create
tekening_pins|type|TEXT DEFAULT 'notitie'|create
tekening_pins|defect_id|INTEGER|create
tekening_pins|meting_type|TEXT DEFAULT ''|create
tekening_pins|meting_waarde|TEXT DEFAULT ''|create
tekening_pins|meting_eenheid|TEXT DEFAULT 'Ω'|create
tekening_pins|label|TEXT DEFAULT ''|create
tekening_pins|volgnummer|INTEGER NOT NULL DEFAULT 1|create
bijlagen|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
bijlagen|inspection_id|INTEGER NOT NULL|create
bijlagen|naam|TEXT DEFAULT ''|create
bijlagen|bestand_pad|TEXT DEFAULT ''|create
title_page_defaults|id|INTEGER PRIMARY KEY CHECK (id = 1)|create
title_page_defaults|title_x|REAL NOT NULL DEFAULT 0.5|create
title_page_defaults|title_y|REAL NOT NULL DEFAULT 0.15|create
title_page_defaults|title_w|REAL NOT NULL DEFAULT 0.80|create
title_page_defaults|title_h|REAL NOT NULL DEFAULT 0.10|create
title_page_defaults|subtitle_x|REAL NOT NULL DEFAULT 0.5|create
title_page_defaults|subtitle_y|REAL NOT NULL DEFAULT 0.26|create
title_page_defaults|subtitle_w|REAL NOT NULL DEFAULT 0.70|create
title_page_defaults|subtitle_h|REAL NOT NULL DEFAULT 0.07|create
title_page_defaults|photo_x|REAL NOT NULL DEFAULT 0.5|create
title_page_defaults|photo_y|REAL NOT NULL DEFAULT 0.50|create
title_page_defaults|photo_w|REAL NOT NULL DEFAULT 0.60|create
title_page_defaults|photo_h|REAL NOT NULL DEFAULT 0.35|create
title_page_defaults|date_x|REAL NOT NULL DEFAULT 0.5|create
title_page_defaults|date_y|REAL NOT NULL DEFAULT 0.78|create
title_page_defaults|date_w|REAL NOT NULL DEFAULT 0.70|create
title_page_defaults|date_h|REAL NOT NULL DEFAULT 0.065|create
title_page_defaults|code_x|REAL NOT NULL DEFAULT 0.5|create
title_page_defaults|code_y|REAL NOT NULL DEFAULT 0.86|create
title_page_defaults|code_w|REAL NOT NULL DEFAULT 0.70|create
title_page_defaults|code_h|REAL NOT NULL DEFAULT 0.065|create
title_page_defaults|project_x|REAL NOT NULL DEFAULT 0.5|create
title_page_defaults|project_y|REAL NOT NULL DEFAULT 0.93|create
title_page_defaults|project_w|REAL NOT NULL DEFAULT 0.70|create
title_page_defaults|project_h|REAL NOT NULL DEFAULT 0.065|create
title_page_defaults|logo_x|REAL NOT NULL DEFAULT 0.82|create
title_page_defaults|logo_y|REAL NOT NULL DEFAULT 0.07|create
title_page_defaults|logo_w|REAL NOT NULL DEFAULT 0.30|create
title_page_defaults|logo_h|REAL NOT NULL DEFAULT 0.12|create
title_page_defaults|address_name_x|REAL NOT NULL DEFAULT 0.5|create,step 9,open
title_page_defaults|address_name_y|REAL NOT NULL DEFAULT 0.72|create,step 9,open
title_page_defaults|address_name_w|REAL NOT NULL DEFAULT 0.70|create,step 9,open
title_page_defaults|address_name_h|REAL NOT NULL DEFAULT 0.065|create,step 9,open
company_details|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
company_details|company_name|TEXT DEFAULT ''|create
company_details|address|TEXT DEFAULT ''|create
company_details|postal_city|TEXT DEFAULT ''|create
company_details|phone|TEXT DEFAULT ''|create
company_details|email|TEXT DEFAULT ''|create
company_details|contact_person|TEXT DEFAULT ''|create
company_details|final_responsible|TEXT DEFAULT ''|create,guard
company_details|inspectors|TEXT DEFAULT ''|create
company_details|logo_path|TEXT|create
company_details|logo_titelpagina_path|TEXT|create,open,guard
company_details|logo_scios_path|TEXT|guard
company_details|herstel_firebase_project_id|TEXT DEFAULT ''|guard
company_details|herstel_firebase_storage_bucket|TEXT DEFAULT ''|guard
company_details|herstel_web_domain|TEXT DEFAULT ''|guard
company_inspectors|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
company_inspectors|name|TEXT NOT NULL|create
company_inspectors|functie|TEXT DEFAULT ''|create,guard
company_inspectors|handtekening|TEXT DEFAULT ''|create,guard
measurement_instruments|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
measurement_instruments|inspector_id|INTEGER|create
measurement_instruments|fabrikant|TEXT DEFAULT ''|create
measurement_instruments|model|TEXT DEFAULT ''|create
measurement_instruments|serienummer|TEXT DEFAULT ''|create
measurement_instruments|kalibratie_datum|TEXT DEFAULT ''|create
measurement_instruments|herkalibratie_datum|TEXT DEFAULT ''|create
measurement_instruments|certificaatnummer|TEXT DEFAULT ''|create
measurement_instruments|kalibratie_frequentie|TEXT DEFAULT ''|create
measurement_instruments|registratienummer|TEXT DEFAULT ''|create
measurement_instruments|status|TEXT DEFAULT ''|create
standards|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
standards|category|TEXT NOT NULL|create
standards|value|TEXT NOT NULL|create
standards|display_name|TEXT NOT NULL|create
report_templates|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
report_templates|type_rapport|TEXT DEFAULT ''|create
report_templates|rapporttitel|TEXT DEFAULT ''|create
report_templates|subtitel|TEXT DEFAULT ''|create
report_templates|inleiding|TEXT DEFAULT ''|create
report_templates|tekst_rapport_verklaring|TEXT DEFAULT ''|create
report_templates|visuele_inspectie_titel|TEXT DEFAULT ''|create
report_templates|visuele_inspectie|TEXT DEFAULT ''|create
report_templates|visuele_inspectie_toelichting|TEXT DEFAULT ''|create
report_templates|metingen_titel|TEXT DEFAULT ''|create
report_templates|metingen|TEXT DEFAULT ''|create
report_templates|metingen_toelichting|TEXT DEFAULT ''|create
report_templates|aanvullend_onderzoek_titel|TEXT DEFAULT ''|create
report_templates|aanvullend_onderzoek|TEXT DEFAULT ''|create
report_templates|aanvullend_onderzoek_toelichting|TEXT DEFAULT ''|create
report_templates|lijst4_titel|TEXT DEFAULT ''|create
report_templates|lijst4|TEXT DEFAULT ''|create
report_templates|lijst4_toelichting|TEXT DEFAULT ''|create
report_templates|vinklijst_afkeuringscriteria|TEXT DEFAULT ''|create
report_templates|inspectie_uitgevoerd_volgens|TEXT DEFAULT ''|guard
report_templates|elektrisch_materieel_getoetst|TEXT DEFAULT ''|guard
report_templates|inleiding_toelichting|TEXT DEFAULT ''|guard
report_templates|volgend_inspectie|TEXT DEFAULT ''|guard
report_templates|eindbeoordeling_oke|TEXT DEFAULT ''|guard
report_templates|melding_gevaarlijke_situatie|TEXT DEFAULT ''|guard
report_templates|herstel_verklaring|TEXT DEFAULT ''|guard
rapport_constateringen|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
rapport_constateringen|groep|TEXT DEFAULT ''|create
rapport_constateringen|beschrijving|TEXT DEFAULT ''|create
rapport_constateringen|tekst|TEXT DEFAULT ''|create
rapport_constateringen|kwalificatie|TEXT DEFAULT 'Ge'|create
rapport_constateringen|norm|TEXT DEFAULT ''|create
rapport_constateringen|toelichting|TEXT DEFAULT ''|create
nen_elementcodes|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
nen_elementcodes|elementcode|TEXT NOT NULL|create
nen_elementcodes|hoofdgroep|TEXT DEFAULT ''|create
nen_elementcodes|groep|TEXT DEFAULT ''|create
nen_elementcodes|subgroep|TEXT DEFAULT ''|create
nen_elementcodes|elementbenaming|TEXT DEFAULT ''|create
nen_elementcodes|eenheid|TEXT DEFAULT ''|create
nen_elementcodes|nen2767_lijstnr|TEXT|create
nen_gebrekenlijst|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
nen_gebrekenlijst|nen2767_lijstnr|TEXT|create
nen_gebrekenlijst|elementcode|TEXT NOT NULL|create
nen_gebrekenlijst|installatiedeel|TEXT DEFAULT ''|create
nen_gebrekenlijst|elementomschrijving|TEXT DEFAULT ''|create
nen_gebrekenlijst|gebrek_omschrijving|TEXT NOT NULL|create
nen_gebrekenlijst|gebrekcode|TEXT DEFAULT ''|create
nen_gebrekenlijst|ernst_default|TEXT DEFAULT ''|create
nen_gebrekenlijst|suggestie_intensiteit|TEXT DEFAULT ''|create
nen_gebrekenlijst|suggestie_omvang|TEXT DEFAULT ''|create
nen_objectgegevens|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
nen_objectgegevens|inspection_id|INTEGER NOT NULL UNIQUE|create
nen_objectgegevens|bouwjaar|TEXT DEFAULT ''|create
nen_objectgegevens|gebruiksfunctie|TEXT DEFAULT ''|create
nen_objectgegevens|objectcode|TEXT DEFAULT ''|create
nen_objectgegevens|opmerkingen|TEXT DEFAULT ''|create
nen_bouwdelen|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
nen_bouwdelen|inspection_id|INTEGER NOT NULL|create
nen_bouwdelen|parent_id|INTEGER|create
nen_bouwdelen|elementcode_id|INTEGER|create
nen_bouwdelen|naam|TEXT DEFAULT ''|create
nen_bouwdelen|code|TEXT DEFAULT ''|create
nen_bouwdelen|volgorde|INTEGER NOT NULL DEFAULT 0|create
nen_gebreken|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
nen_gebreken|inspection_id|INTEGER NOT NULL|create
nen_gebreken|bouwdeel_id|INTEGER NOT NULL|create
nen_gebreken|elementcode_id|INTEGER|create,step 25
nen_gebreken|gebrek_referentie_id|INTEGER|create
nen_gebreken|gebrek_omschrijving|TEXT DEFAULT ''|create
nen_gebreken|ernst|TEXT NOT NULL DEFAULT 'G'|create
nen_gebreken|omvang_percentage|REAL NOT NULL DEFAULT 0|create
nen_gebreken|intensiteit|TEXT NOT NULL DEFAULT 'Begin'|create
nen_gebreken|conditiescore|INTEGER NOT NULL DEFAULT 1|create
nen_gebreken|locatie_detail|TEXT DEFAULT ''|create
nen_gebreken|toelichting|TEXT DEFAULT ''|create
nen_gebreken|inspecteur|TEXT DEFAULT ''|create
nen_gebreken|geinspecteerd_op|TEXT DEFAULT ''|create
nen_gebreken|created_at|TEXT DEFAULT ''|create
nen_gebreken|updated_at|TEXT DEFAULT ''|create
nen_gebrek_fotos|id|INTEGER PRIMARY KEY AUTOINCREMENT|create
nen_gebrek_fotos|gebrek_id|INTEGER NOT NULL|create
nen_gebrek_fotos|foto_path|TEXT NOT NULL|create
nen_gebrek_fotos|volgorde|INTEGER NOT NULL DEFAULT 0|create
nen_gebrek_fotos|created_at|TEXT DEFAULT ''|create
nen2767_seed_meta|id|INTEGER PRIMARY KEY CHECK (id = 1)|create
nen2767_seed_meta|data_version|INTEGER NOT NULL DEFAULT 0|create
)";
